#pragma once
// Display memory as the drawing code reaches it: one colour index per pixel, addressed
// through the line table; offsets wrap within display memory as segment offsets do.
#include <cstdint>

#include "gfx/state.h"
#include "gfx/video.h"
#include "pc/display.h"

// Writing goes through vram(at, count), which marks the count pixels from at changed (a write
// within one line); reading goes through vramread().
inline uint8_t* vram(uint32_t at, uint32_t count = 1) {
    pc::display_written(at, count);
    return pc::display_memory();
}
inline const uint8_t* vramread() { return pc::display_memory(); }

inline uint32_t pixelat(int x, int y) {
    uint32_t line = y >= 0 && y < 800 ? gfx.video.linetable[y] : uint32_t(80 * y);
    return (line * 8 + uint32_t(x)) & (pc::kDisplayPixels - 1);
}

// Raised while an operation works on display memory, so the mouse event routine keeps out.
struct VideoBusy {
    VideoBusy() { ++gfx.video.busy; }
    ~VideoBusy() { --gfx.video.busy; }
    VideoBusy(const VideoBusy&) = delete;
    VideoBusy& operator=(const VideoBusy&) = delete;
};
