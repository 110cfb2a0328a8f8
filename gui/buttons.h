#pragma once
// The buttonmanager: every button of the main screen in one table, in creation order (the
// first match wins in hit tests and shortcut look-ups; radio groups are runs of adjacent
// records). Each button carries a command id that goes to the dispatcher.
#include <cstdint>
#include <string>

// Flags: the state in bits 0..3 (1 up, 2 down) and the kind.
constexpr uint8_t kButtonUp = 0x01, kButtonDown = 0x02, kButtonState = 0x0F;
constexpr uint8_t kButtonRadio = 0x10, kButtonToggle = 0x20, kButtonRun = 0x40, kButtonOn = 0x80;

struct Button {
    int8_t x1, y1, x2, y2;  // cells, inclusive
    const char* label;      // byte 0x0A starts a new line at x1
    uint8_t flags;
    uint16_t key;  // shortcut key code, 0 none
    int16_t cmd;   // command id
};

constexpr int kButtonSlots = 256;
extern Button ButtonTable[kButtonSlots];
extern int16_t ButtonCount;
// The pressed button (-1 none), the first of PLAY, RECORD, ANALYZ, the first of the four
// scroll buttons and the first list arrow.
extern int16_t PressedButton, RunButtonsFirst, ScrollButtonsFirst, ListArrowsFirst;

// Builds the table, sets the states from the switches and checks it (start-up, before the
// screen exists). A failed check has printed its text and throws Fatal (core/fatal.h).
void buttonsinit();
// The radio and toggle states from the program's switches; the caller redraws.
void buttonsync();
// The build-time checks: the count and duplicate shortcuts.
void buttonscheck();

// The lowest index whose hit rectangle (8 x1 - 2 .. 8 x2 + 10, likewise y) holds the pixel.
int16_t buttonhit(int16_t x, int16_t y);
// A new mouse press at the pixel: the command id to run now (radio and run buttons), or -1.
int16_t buttonpress(int16_t x, int16_t y);
// The mouse button went up: the pressed button's command id, or -1.
int16_t buttonrelease();
// Button i, or every button for -1; the caller hides the pointer.
void buttondraw(int16_t i);
// The first button with the command id; none throws Fatal after its text.
int16_t buttoncmdseek(int16_t cmd);
// The label of the first button with the command id on one line, without its padding; empty
// when no button has it.
std::string buttonname(int16_t cmd);
// A command id, or a negated key code: pressed, its command run, released. Returns 0.
int buttoninvoke(int16_t code);
// Pops out PLAY, RECORD and ANALYZ.
void runbuttonsreset();
// 1 while one of the four scroll buttons is held down.
int16_t scrollbuttonsheld();
// A short name of the key for the buttons' shortcut info; the next call overwrites it.
const char* keylabel(uint16_t key);
