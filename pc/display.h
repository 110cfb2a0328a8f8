#pragma once
// The VGA adapter: display memory as colour indices, the attribute controller's palette
// registers, the DAC, the CRT controller's start address and the BIOS video services the
// program calls (int 10h). The drawing code writes indices straight into display memory.
#include <cstdint>
#include <string>

namespace pc {

constexpr int kScreenWidth = 640;
constexpr int kScreenLines = 800;
// Each of the four 64 KB planes holds 8 pixels a byte: display memory is 65536 x 8 pixels,
// the 640 x 800 virtual screen and a spare area past it. Offsets wrap as segment offsets do.
constexpr uint32_t kDisplayPixels = 0x10000 * 8;

// One colour index (0..15) per pixel, line y starting at pixel 640 y.
uint8_t* display_memory();
// The drawing code writes display memory directly and names the pixels it writes here
// (gfx/vram.h: `count` pixels from `pixel`, within one line), so that a host presents a frame
// only after a change and converts only what changed; the registers that change the picture
// (palette, DAC, view start, mode) change all of it.
void display_written(uint32_t pixel, uint32_t count = 1);
// A span of lines, or of the columns of a line (first > last: none).
struct LineSpan {
    int first = 0, last = -1;
    bool empty() const { return first > last; }
    void add(LineSpan other);
};
// What was written: the lines, and on each of them the columns.
struct DisplayChanges {
    LineSpan lines;
    // The columns written on each line; only the lines within `lines` count.
    LineSpan columns[kScreenLines];

    void add(int line, LineSpan written);
    void add(const DisplayChanges& other);
    void addall();
    void clear() { lines = {}; }
};
// Adds what was written since the last call to `into`, and forgets it.
void take_display_changes(DisplayChanges& into);

// BIOS video function 0 (set mode): 0x10 (640 x 350), 0x12 (640 x 480), 3 (text). Clears
// display memory and loads the mode's default palette.
void bios_setmode(uint8_t mode);
uint8_t bios_getmode();
// Function 0x1A00 (read display combination) with BX = 0: the BX it leaves.
uint16_t bios_displaycombination();
// Function 0x12 with BL = 0x10 (EGA information): the BL it leaves.
uint8_t bios_egainfo();

// What a display shows now.
struct Frame {
    const uint8_t* pixels;  // display_memory()
    uint32_t rgb[16];       // 0xRRGGBB of each colour index
    int view_top;           // the virtual-screen line at the top of the display
    int visible_lines;      // 350 or 480
    bool graphics;          // a graphics mode is set
    bool enabled;           // the attribute controller shows the palette (not blanked)
};
Frame frame();

// Implemented by a host that shows the display: told when the program sets a video mode,
// so that a window exists only while a graphics mode does.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void mode_set(uint8_t bios_mode) = 0;
    // False when the host has nowhere to show a display: the PC then has no adapter to detect.
    virtual bool has_display() { return true; }
    // The caption a host window shows above the display.
    virtual void settitle(const std::string& title) {}
};
void set_screen(Screen* screen);
// Passes the program's caption to the host's screen.
void set_display_title(const std::string& title);

// Power on: text mode, empty memory, the ports mapped.
void reset_display();

}  // namespace pc
