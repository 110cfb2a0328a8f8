#pragma once
// The dialogs drawn on the screen, installed at start-up behind model/dialogs.h.
#include <cstdint>

#include "model/dialogs.h"

void boxmessage(const char* text);
int boxyesno(const char* text);
const char* inputtext(const char* prompt);
int32_t inputnumber(int32_t preset, const char* format, int32_t minimum, int32_t maximum);
void progressbox(const char* text);
void progressclose();

// The screen's dialogs as the program's Dialogs.
Dialogs& screendialogs();
