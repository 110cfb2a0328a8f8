#include "gfx/video.h"

#include "gfx/state.h"
#include "gfx/vram.h"
#include "pc/display.h"
#include "pc/mouse.h"
#include "pc/ports.h"

namespace {

constexpr uint8_t kBiosMode[3] = {0, 0x10, 0x12};
constexpr int16_t kVisible[3] = {0, 350, 480};

int16_t detect() {
    if (pc::bios_displaycombination() != 0) return 2;
    if (pc::bios_egainfo() != 0x10) return 1;
    return 0;
}

// The EGA's rgbRGB palette byte: capitals are two thirds, lower case one third.
uint8_t egabyte(const uint8_t* rgb) {
    static constexpr uint8_t kBits[3][3] = {{0x20, 0x04, 0x24}, {0x10, 0x02, 0x12}, {0x08, 0x01, 0x09}};
    uint8_t b = 0;
    for (int c = 0; c < 3; ++c)
        for (int level = 1; level <= 3; ++level)
            if (rgb[c] == 21 * level) b |= kBits[c][level - 1];
    return b;
}

}  // namespace

int16_t vidinit(int16_t requested) {
    int16_t mode = requested ? requested : detect();
    if (mode < 1 || mode > 2) return 0;
    VideoBusy busy;
    pc::bios_setmode(kBiosMode[mode]);
    gfx.video.mode = mode;
    gfx.video.visiblelines = kVisible[mode];
    gfx.video.greatesttop = int16_t(800 - kVisible[mode]);
    for (int i = 0; i < 800; ++i) gfx.video.linetable[i] = uint16_t(80 * i);
    return mode;
}

void vidreset() {
    VideoBusy busy;
    if (gfx.video.mousepresent) pc::mouse_seteventhandler(0, nullptr);
    pc::bios_setmode(3);
}

void setpalette(int16_t number) {
    const uint8_t* p = kPalettes[number >= 0 && number < kPaletteCount ? number : 0];
    if (gfx.video.mode == 2 || gfx.video.mode == 1) {
        for (uint8_t i = 0; i < 16; ++i) {
            pc::inp(0x3DA);
            pc::outp(0x3C0, i);
            if (gfx.video.mode == 2) {
                pc::outp(0x3C0, i);
                pc::outp(0x3C8, i);
                for (int c = 0; c < 3; ++c) pc::outp(0x3C9, p[3 * i + c]);
            } else {
                pc::outp(0x3C0, egabyte(p + 48 + 3 * i));
            }
        }
    }
    pc::inp(0x3DA);
    pc::outp(0x3C0, 0x20);
}

void setviewtop(int16_t top) {
    gfx.video.viewtop = top;
    uint16_t start = uint16_t(80 * top);
    pc::outp(0x3D4, 0x0D);
    pc::outp(0x3D5, uint8_t(start));
    pc::outp(0x3D4, 0x0C);
    pc::outp(0x3D5, uint8_t(start >> 8));
}

void scrollview(int16_t delta) {
    VideoBusy busy;
    int t = gfx.video.viewtop + delta;
    if (t > gfx.video.greatesttop) t = gfx.video.greatesttop;
    if (t < 0) t = 0;
    gfx.video.pointery = int16_t(t + 100);
    setviewtop(int16_t(t));
}

void followpointer() {
    int y = gfx.video.pointery, top = gfx.video.viewtop;
    if (y <= top + 16) {
        top = y - 16 > 0 ? y - 16 : 0;
    } else if (y >= top + gfx.video.visiblelines - 32) {
        top = y - gfx.video.visiblelines + 32;
        if (top > gfx.video.greatesttop) top = gfx.video.greatesttop;
    }
    if (top != gfx.video.viewtop) setviewtop(int16_t(top));
}
