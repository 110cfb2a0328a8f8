#pragma once
// What the two windows show, which of them is active and the rate that follows it: only these
// write them.
#include <cstdint>

// Both windows empty, the lower one active: the start-up state.
void clearwindows();
void showsample(int16_t w, int16_t s);
// Makes window w the active one; the current rate becomes the rate of the sample it shows.
void activatewindow(int16_t w);
// The current rate, 1..99999 Hz.
void setcurrentrate(int32_t rate);
// smpremove took sample s out and moved the later slots down: a window that showed it shows
// the clipboard, one that showed a later slot follows it. Installed into the store at start-up.
void renumberwindows(int s);
