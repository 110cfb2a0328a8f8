#include "pc/mouse.h"

#include <algorithm>
#include <deque>

#include "pc/interrupts.h"
#include "pc/ports.h"

namespace pc {
namespace {

constexpr int kLine = 4;
constexpr uint16_t kMoved = 0x01;
constexpr uint16_t kButtonConditions = 0x1E;

// One change the host reported, as the event routine is to see it.
struct Event {
    uint16_t condition = 0;
    uint16_t buttons = 0;
    int x = 0, y = 0;
    int wheel = 0;
};

struct Driver {
    int x = 320, y = 100;
    uint16_t buttons = 0;
    int xmin = 0, xmax = 639, ymin = 0, ymax = 199;
    int hratio = 8, vratio = 16;
    // Motion not yet worth a pixel, in eighths of a mickey.
    int xrest = 0, yrest = 0;
    uint16_t mask = 0;
    MouseHandler handler = nullptr;
    // Changes not yet given to the event routine, oldest first. After a button or wheel
    // change the next one waits for the idle step, by which the program has read the first:
    // a press and release that arrive together stay a click. Motion alone never waits.
    std::deque<Event> queue;
    bool held = false;   // a button or wheel change went out since the last idle step
    int wheelcount = 0;  // notches delivered since the program last asked
} d;

void clamp() {
    d.x = std::clamp(d.x, d.xmin, d.xmax);
    d.y = std::clamp(d.y, d.ymin, d.ymax);
}

bool deliverable() { return !d.queue.empty() && (!d.held || d.queue.front().condition == kMoved); }

void report(uint16_t condition, int wheel = 0) {
    if (!d.handler || !(condition & d.mask)) return;
    Event e{uint16_t(condition & d.mask), d.buttons, d.x, d.y, wheel};
    // Motion after motion only moves the pointer further: one event serves.
    if (e.condition == kMoved && !d.queue.empty() && d.queue.back().condition == kMoved)
        d.queue.back() = e;
    else
        d.queue.push_back(e);
    if (deliverable()) raise_irq(kLine);
}

void driver_isr() {
    outp(0x20, 0x20);
    if (!d.handler || !deliverable()) return;
    Event e = d.queue.front();
    d.queue.pop_front();
    d.wheelcount += e.wheel;
    if (e.condition != kMoved) d.held = true;
    if (deliverable()) raise_irq(kLine);
    d.handler(e.condition, e.buttons, int16_t(e.x), int16_t(e.y));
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
    // The program placed the pointer: changes still waiting happen where it now is.
    for (Event& e : d.queue) e.x = d.x, e.y = d.y;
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
    d.queue.clear();
    d.held = false;
}

void mouse_setratio(int16_t horizontal, int16_t vertical) {
    d.hratio = std::max<int>(1, horizontal);
    d.vratio = std::max<int>(1, vertical);
}

// Speed doubling is not emulated: the program turns it off with the greatest threshold.
void mouse_setdoublespeed(uint16_t) {}

int16_t mouse_wheelmoved() {
    int n = std::clamp(d.wheelcount, -128, 127);
    d.wheelcount = 0;
    return int16_t(n);
}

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
    if (d.x != ox || d.y != oy) report(kMoved);
}

void mouse_position(int x, int y) {
    int ox = d.x, oy = d.y;
    d.x = x, d.y = y;
    clamp();
    if (d.x != ox || d.y != oy) report(kMoved);
}

void mouse_buttons(uint16_t buttons) {
    uint16_t down = buttons & ~d.buttons, up = d.buttons & ~buttons;
    d.buttons = buttons & 3;
    uint16_t condition = uint16_t((down & 1) << 1 | (up & 1) << 2 | (down & 2) << 2 | (up & 2) << 3);
    if (condition & kButtonConditions) report(condition);
}

void mouse_wheel(int notches) {
    if (notches) report(kMouseWheel, notches);
}

void mouse_idle() {
    d.held = false;
    if (deliverable()) raise_irq(kLine);
}

bool mouse_handler_installed() { return d.handler && d.mask; }
bool mouse_events_delivered() { return d.queue.empty(); }

void reset_mouse() {
    d = Driver{};
    setvect(8 + kLine, driver_isr);
    outp(0x21, uint8_t(inp(0x21) & ~(1 << kLine)));
}

}  // namespace pc
