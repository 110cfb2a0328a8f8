#include "pc/display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "pc/ports.h"

namespace pc {
namespace {

std::unique_ptr<uint8_t[]> memory(new uint8_t[kDisplayPixels]());
Screen* screen = nullptr;
uint8_t mode = 3;
int visible = 480;

// Attribute controller: index/data flip-flop, index with the palette-address-source bit,
// 16 palette registers (colour index -> DAC entry).
bool attr_data_next = false;
uint8_t attr_index = 0x20;
std::array<uint8_t, 16> attr_palette{};
// DAC: 256 entries of 6-bit red, green, blue; writes auto-increment after blue.
std::array<std::array<uint8_t, 3>, 256> dac{};
uint8_t dac_write = 0, dac_read = 0, dac_component = 0, dac_read_component = 0;
// CRT controller: only the start address matters here.
uint8_t crtc_index = 0;
uint16_t start_address = 0;
uint8_t status = 0;
constexpr LineSpan kAllLines{0, kScreenLines - 1};
constexpr LineSpan kAllColumns{0, kScreenWidth - 1};
DisplayChanges changed = [] {
    DisplayChanges all;
    all.addall();
    return all;
}();

void load_default_palette() {
    static constexpr uint8_t kDefaultAttr[16] = {0,    1,    2,    3,    4,    5,    0x14, 7,
                                                 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    std::memcpy(attr_palette.data(), kDefaultAttr, 16);
    // The first 64 DAC entries decode the EGA's rgbRGB colour bytes.
    for (size_t n = 0; n < 64; ++n) {
        auto part = [n](int high, int low) { return uint8_t(((n >> high) & 1) * 42 + ((n >> low) & 1) * 21); };
        dac[n] = {part(2, 5), part(1, 4), part(0, 3)};
    }
    attr_index = 0x20;
}

class Vga final : public PortDevice {
public:
    uint8_t in(uint16_t port) override {
        switch (port) {
        case 0x3C1: return attr_palette[attr_index & 15];
        case 0x3C9: {
            uint8_t v = dac[dac_read][dac_read_component];
            if (++dac_read_component == 3) dac_read_component = 0, ++dac_read;
            return v;
        }
        case 0x3D5:
            return crtc_index == 0x0C ? uint8_t(start_address >> 8) : crtc_index == 0x0D ? uint8_t(start_address) : 0;
        case 0x3DA:
            attr_data_next = false;
            status ^= 0x09;  // display enable and vertical retrace come and go
            return status;
        default: return 0;
        }
    }
    void out(uint16_t port, uint8_t value) override {
        if (port != 0x3D4) changed.addall();  // every other register write may change the picture
        switch (port) {
        case 0x3C0:
            if (attr_data_next && (attr_index & 0x1F) < 16)
                attr_palette[attr_index & 15] = value & 0x3F;
            else if (!attr_data_next)
                attr_index = value;
            attr_data_next = !attr_data_next;
            break;
        case 0x3C7: dac_read = value, dac_read_component = 0; break;
        case 0x3C8: dac_write = value, dac_component = 0; break;
        case 0x3C9:
            dac[dac_write][dac_component] = value & 0x3F;
            if (++dac_component == 3) dac_component = 0, ++dac_write;
            break;
        case 0x3D4: crtc_index = value; break;
        case 0x3D5:
            if (crtc_index == 0x0C) start_address = uint16_t((start_address & 0x00FF) | value << 8);
            if (crtc_index == 0x0D) start_address = uint16_t((start_address & 0xFF00) | value);
            break;
        default: break;  // sequencer and graphics controller: the drawing code needs neither
        }
    }
} vga;

uint8_t to8(uint8_t v) { return uint8_t(v << 2 | v >> 4); }

}  // namespace

uint8_t* display_memory() { return memory.get(); }
void LineSpan::add(LineSpan other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    first = std::min(first, other.first);
    last = std::max(last, other.last);
}

void DisplayChanges::add(int line, LineSpan written) {
    if (written.empty()) return;
    // Lines that come within the span anew have had nothing written yet.
    if (lines.empty()) {
        lines = {line, line};
        columns[line] = {};
    }
    for (; line < lines.first; --lines.first) columns[lines.first - 1] = {};
    for (; line > lines.last; ++lines.last) columns[lines.last + 1] = {};
    columns[line].add(written);
}

void DisplayChanges::add(const DisplayChanges& other) {
    for (int line = other.lines.first; line <= other.lines.last; ++line) add(line, other.columns[line]);
}

void DisplayChanges::addall() {
    lines = kAllLines;
    for (LineSpan& c : columns) c = kAllColumns;
}

// Writes past the screen's lines (the spare area) show nowhere.
void display_written(uint32_t pixel, uint32_t count) {
    uint32_t at = pixel & (kDisplayPixels - 1);
    int line = int(at / kScreenWidth), column = int(at % kScreenWidth);
    if (line >= kScreenLines || count == 0) return;
    changed.add(line, {column, std::min(column + int(count) - 1, kScreenWidth - 1)});
}

void take_display_changes(DisplayChanges& into) {
    into.add(changed);
    changed.clear();
}

void bios_setmode(uint8_t m) {
    mode = m;
    if (m == 0x10) visible = 350;
    if (m == 0x12) visible = 480;
    std::memset(memory.get(), 0, kDisplayPixels);
    start_address = 0;
    load_default_palette();
    changed.addall();
    if (screen) screen->mode_set(m);
}

uint8_t bios_getmode() { return mode; }
// The active display: VGA with colour monitor, or none when the host cannot show one.
uint16_t bios_displaycombination() { return screen && !screen->has_display() ? 0x0000 : 0x0008; }
// 256 KB of display memory; 0x10 (no EGA answered) when the host cannot show a display.
uint8_t bios_egainfo() { return screen && !screen->has_display() ? 0x10 : 0x03; }

Frame frame() {
    Frame f;
    f.pixels = memory.get();
    for (size_t i = 0; i < 16; ++i) {
        const auto& c = dac[attr_palette[i]];
        f.rgb[i] = uint32_t(to8(c[0])) << 16 | uint32_t(to8(c[1])) << 8 | to8(c[2]);
    }
    f.visible_lines = visible;
    int top = start_address / 80;
    f.view_top = top > kScreenLines - visible ? kScreenLines - visible : top;
    f.graphics = mode == 0x10 || mode == 0x12;
    f.enabled = (attr_index & 0x20) != 0;
    return f;
}

void set_screen(Screen* s) { screen = s; }

void set_display_title(const std::string& title) {
    if (screen) screen->settitle(title);
}

void reset_display() {
    mode = 3;
    visible = 480;
    std::memset(memory.get(), 0, kDisplayPixels);
    start_address = 0;
    attr_data_next = false;
    load_default_palette();
    map_ports(0x3C0, 16, &vga);
    map_ports(0x3D4, 2, &vga);
    map_ports(0x3DA, 1, &vga);
}

}  // namespace pc
