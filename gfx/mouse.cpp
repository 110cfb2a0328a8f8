#include "gfx/mouse.h"

#include "gfx/pointer.h"
#include "gfx/state.h"
#include "gfx/vram.h"
#include "pc/interrupts.h"
#include "pc/mouse.h"

namespace {
void driverevent(uint16_t condition, uint16_t buttons, int16_t x, int16_t y) {
    if (condition & pc::kMouseWheel) gfx.video.wheel = int16_t(gfx.video.wheel + pc::mouse_wheelmoved());
    mousehandler(x, y, buttons);
}
}  // namespace

int16_t mouseinit() {
    if (pc::mouse_reset() == 0) return 0;
    gfx.video.mousepresent = 1;
    pc::mouse_xrange(0, 639);
    pc::mouse_yrange(0, 799);
    pc::mouse_setdoublespeed(0x7FFF);
    pc::mouse_setratio(8, 12);
    pc::mouse_seteventhandler(0x1F | pc::kMouseWheel, driverevent);
    pc::mouse_setpos(320, 240);
    return 1;
}

void mousehandler(int16_t x, int16_t y, uint16_t buttons) {
    if (gfx.video.handlerguard) return;
    gfx.video.handlerguard = 1;
    pc::sti();
    gfx.video.pointerx = x;
    gfx.video.pointery = y;
    gfx.video.buttons = buttons;
    if (gfx.video.saveunderoffset >= 0 && gfx.video.busy == 0) pointererase();
    followpointer();
    if (!gfx.video.pointerhidden && gfx.video.busy == 0) pointerdraw(gfx.video.pointerx, gfx.video.pointery);
    gfx.video.handlerguard = 0;
}

void mouseevent(int16_t x, int16_t y, uint16_t buttons) { mousehandler(x, y, buttons); }

void pointerredraw() {
    gfx.video.handlerguard = 1;
    pointererase();
    followpointer();
    if (!gfx.video.pointerhidden) pointerdraw(gfx.video.pointerx, gfx.video.pointery);
    gfx.video.handlerguard = 0;
}

void mouselimit(int16_t column, int16_t row, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    VideoBusy busy;
    pc::mouse_xrange(int16_t(8 * x1), int16_t(8 * x2 + 7));
    pc::mouse_yrange(int16_t(8 * y1), int16_t(8 * y2 + 7));
    if (column == -1) return;
    gfx.video.pointerx = int16_t(8 * column + 4);
    gfx.video.pointery = int16_t(8 * row + 4);
    pc::mouse_setpos(gfx.video.pointerx, gfx.video.pointery);
    gfx.video.viewtop = gfx.video.pointery < 400 ? 0 : gfx.video.greatesttop;
    pointerredraw();
    setviewtop(gfx.video.viewtop);
}

void mouseput(int16_t x, int16_t y) {
    VideoBusy busy;
    gfx.video.pointerx = x;
    gfx.video.pointery = y;
    pc::mouse_setpos(x, y);
    pointerredraw();
}

int16_t takewheel() {
    int16_t notches = gfx.video.wheel;
    gfx.video.wheel = 0;
    return notches;
}

void pointerhide() {
    if (gfx.video.pointerhidden) return;
    gfx.video.pointerhidden = 1;
    pointerredraw();
}

void pointershow() {
    if (!gfx.video.pointerhidden) return;
    --gfx.video.pointerhidden;
    pointerredraw();
}

void pointerforce() {
    if (!gfx.video.pointerhidden) return;
    gfx.video.pointerhidden = 0;
    pointerredraw();
}
