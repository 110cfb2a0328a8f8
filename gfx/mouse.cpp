#include "gfx/mouse.h"

#include "gfx/pointer.h"
#include "gfx/vram.h"
#include "pc/interrupts.h"
#include "pc/mouse.h"

namespace {
void driverevent(uint16_t condition, uint16_t buttons, int16_t x, int16_t y) {
    if (condition & pc::kMouseWheel) video.wheel = int16_t(video.wheel + pc::mouse_wheelmoved());
    mousehandler(x, y, buttons);
}
}  // namespace

int16_t mouseinit() {
    if (pc::mouse_reset() == 0) return 0;
    video.mousepresent = 1;
    pc::mouse_xrange(0, 639);
    pc::mouse_yrange(0, 799);
    pc::mouse_setdoublespeed(0x7FFF);
    pc::mouse_setratio(8, 12);
    pc::mouse_seteventhandler(0x1F | pc::kMouseWheel, driverevent);
    pc::mouse_setpos(320, 240);
    return 1;
}

void mousehandler(int16_t x, int16_t y, uint16_t buttons) {
    if (video.handlerguard) return;
    video.handlerguard = 1;
    pc::sti();
    video.pointerx = x;
    video.pointery = y;
    video.buttons = buttons;
    if (video.saveunderoffset >= 0 && video.busy == 0) pointererase();
    followpointer();
    if (!video.pointerhidden && video.busy == 0) pointerdraw(video.pointerx, video.pointery);
    video.handlerguard = 0;
}

void mouseevent(int16_t x, int16_t y, uint16_t buttons) { mousehandler(x, y, buttons); }

void pointerredraw() {
    video.handlerguard = 1;
    pointererase();
    followpointer();
    if (!video.pointerhidden) pointerdraw(video.pointerx, video.pointery);
    video.handlerguard = 0;
}

void mouselimit(int16_t column, int16_t row, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    VideoBusy busy;
    pc::mouse_xrange(int16_t(8 * x1), int16_t(8 * x2 + 7));
    pc::mouse_yrange(int16_t(8 * y1), int16_t(8 * y2 + 7));
    if (column == -1) return;
    video.pointerx = int16_t(8 * column + 4);
    video.pointery = int16_t(8 * row + 4);
    pc::mouse_setpos(video.pointerx, video.pointery);
    video.viewtop = video.pointery < 400 ? 0 : video.greatesttop;
    pointerredraw();
    setviewtop(video.viewtop);
}

void mouseput(int16_t x, int16_t y) {
    VideoBusy busy;
    video.pointerx = x;
    video.pointery = y;
    pc::mouse_setpos(x, y);
    pointerredraw();
}

int16_t takewheel() {
    int16_t notches = video.wheel;
    video.wheel = 0;
    return notches;
}

void pointerhide() {
    if (video.pointerhidden) return;
    video.pointerhidden = 1;
    pointerredraw();
}

void pointershow() {
    if (!video.pointerhidden) return;
    --video.pointerhidden;
    pointerredraw();
}

void pointerforce() {
    if (!video.pointerhidden) return;
    video.pointerhidden = 0;
    pointerredraw();
}
