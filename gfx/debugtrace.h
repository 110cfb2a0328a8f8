#pragma once
// The short texts the sample store and the file code leave on the status line while the
// "Debugmode" switch is on, so that a step that hangs or fails can be seen on the screen.

// With debugmode on, the formatted text at cell (53, 58) in attribute 0x0F; else nothing.
void debugtrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
