#pragma once
// The dialogs every layer may open: message box, yes/no question, text and number input, and
// the status box. gui/ installs the real ones at start-up; a test installs scripted ones.
#include <cstdint>

constexpr int32_t kNumberCancel = -99999999;
constexpr int32_t kNoDefault = -999999;

struct Dialogs {
    virtual void message(const char* text) = 0;
    // 1 for yes, 0 for no.
    virtual int yesno(const char* text) = 0;
    // The typed text, empty after Esc; valid until the next text or number input.
    virtual const char* text(const char* prompt) = 0;
    // A value within minimum..maximum, or kNumberCancel; preset is shown in the field at the
    // start unless it is kNoDefault. The prompt is a format without arguments ("%%" is %).
    virtual int32_t number(int32_t preset, const char* prompt, int32_t minimum, int32_t maximum) = 0;
    // Draws or updates the status box and returns at once.
    virtual void status(const char* text) = 0;
    virtual void closestatus() = 0;
    virtual ~Dialogs() = default;
};
void set_dialogs(Dialogs* dialogs);

void msgbox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int askyesno(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* askstring(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t asknumber(const char* format, int32_t minimum, int32_t maximum);
int32_t asknumberdef(int32_t def, const char* format, int32_t minimum, int32_t maximum);
void showprogress(const char* format, ...) __attribute__((format(printf, 1, 2)));
void closeprogress();
