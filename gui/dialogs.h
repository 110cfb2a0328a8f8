#pragma once
// The dialogs: message box, yes/no question, text and number input, and the status box.
#include <cstdint>

constexpr int32_t kNumberCancel = -99999999;
constexpr int32_t kNoDefault = -999999;

void msgbox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int askyesno(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The typed text, empty after Esc; valid until the next askstring or asknumber.
const char* askstring(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t asknumber(const char* format, int32_t minimum, int32_t maximum);
int32_t asknumberdef(int32_t def, const char* format, int32_t minimum, int32_t maximum);
void showprogress(const char* format, ...) __attribute__((format(printf, 1, 2)));
void closeprogress();
