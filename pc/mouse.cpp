#include "pc/mouse.h"

#include <algorithm>

#include "pc/interrupts.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr int kLine = 4;

struct Driver {
    int x = 320, y = 100;
    uint16_t buttons = 0;
    int xmin = 0, xmax = 639, ymin = 0, ymax = 199;
    int hratio = 8, vratio = 16;
    // Motion not yet worth a pixel, in eighths of a mickey.
    int xrest = 0, yrest = 0;
    uint16_t mask = 0;
    MouseHandler handler = nullptr;
    uint16_t pending = 0;  // conditions since the last event call
} d;

void clamp() {
    d.x = std::clamp(d.x, d.xmin, d.xmax);
    d.y = std::clamp(d.y, d.ymin, d.ymax);
}

void report(uint16_t condition) {
    d.pending |= condition;
    if (d.handler && (d.pending & d.mask)) raise_irq(kLine);
}

void driver_isr() {
    uint16_t condition = d.pending & d.mask;
    d.pending = 0;
    outp(0x20, 0x20);
    if (condition && d.handler) d.handler(condition, d.buttons, int16_t(d.x), int16_t(d.y));
}

}  // namespace

uint16_t mouse_reset(uint16_t* buttons) {
    d = Driver{};
    if (buttons) *buttons = 2;
    return 0xFFFF;
}

void mouse_setpos(int16_t x, int16_t y) {
    d.x = x, d.y = y;
    clamp();
}

void mouse_xrange(int16_t min, int16_t max) {
    d.xmin = std::min(min, max), d.xmax = std::max(min, max);
    clamp();
}

void mouse_yrange(int16_t min, int16_t max) {
    d.ymin = std::min(min, max), d.ymax = std::max(min, max);
    clamp();
}

void mouse_seteventhandler(uint16_t mask, MouseHandler handler) {
    d.mask = mask;
    d.handler = handler;
    d.pending = 0;
}

void mouse_setratio(int16_t horizontal, int16_t vertical) {
    d.hratio = std::max<int>(1, horizontal);
    d.vratio = std::max<int>(1, vertical);
}

// Speed doubling is not emulated: the program turns it off with the greatest threshold.
void mouse_setdoublespeed(uint16_t) {}

void mouse_motion(int dx, int dy) {
    if (!dx && !dy) return;
    d.xrest += dx * 8;
    d.yrest += dy * 8;
    int px = d.xrest / d.hratio, py = d.yrest / d.vratio;
    d.xrest -= px * d.hratio;
    d.yrest -= py * d.vratio;
    int ox = d.x, oy = d.y;
    d.x += px, d.y += py;
    clamp();
    if (d.x != ox || d.y != oy) report(1);
}

void mouse_position(int x, int y) {
    int ox = d.x, oy = d.y;
    d.x = x, d.y = y;
    clamp();
    if (d.x != ox || d.y != oy) report(1);
}

void mouse_buttons(uint16_t buttons) {
    uint16_t down = buttons & ~d.buttons, up = d.buttons & ~buttons;
    d.buttons = buttons & 3;
    report(uint16_t((down & 1) << 1 | (up & 1) << 2 | (down & 2) << 2 | (up & 2) << 3));
}

bool mouse_handler_installed() { return d.handler && d.mask; }
bool mouse_events_delivered() { return !(d.pending & d.mask); }

void reset_mouse() {
    d = Driver{};
    setvect(8 + kLine, driver_isr);
    outp(0x21, uint8_t(inp(0x21) & ~(1 << kLine)));
}

}  // namespace pc
