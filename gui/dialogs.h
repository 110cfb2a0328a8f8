#pragma once
// The dialogs: message box, yes/no question, text and number input, and the status box. Each
// opens near the pointer, saves the screen under it and restores it on closing; the modal
// ones keep the background pump running while they wait.
#include <cstdint>

constexpr int32_t kNumberCancel = -99999999;
constexpr int32_t kNoDefault = -999999;

// 1 while a modal dialog is open or the status box is drawn: the pump and the sound engine
// leave the screen alone then.
extern int16_t DialogOpen;

void msgbox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1 for yes, 0 for no.
int askyesno(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The typed text, empty after Esc; valid until the next askstring or asknumber.
const char* askstring(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A value within minimum..maximum, or kNumberCancel. The prompt takes no arguments ("%%" is %).
int32_t asknumber(const char* format, int32_t minimum, int32_t maximum);
// asknumber with def shown in the field at the start.
int32_t asknumberdef(int32_t def, const char* format, int32_t minimum, int32_t maximum);
// Draws or updates the status box and returns at once.
void showprogress(const char* format, ...) __attribute__((format(printf, 1, 2)));
void closeprogress();
