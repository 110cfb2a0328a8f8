#include "gfx/keyboard.h"

#include "gfx/keys.h"
#include "gfx/video.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/ports.h"

KeyboardState keyboard;

namespace {

pc::Isr previous = nullptr;

// Notes the key in the table, then lets the BIOS put it into its buffer.
void keymanager() {
    uint8_t code = pc::inp(0x60);
    keyboard.KeyDown[code & 0x7F] = (code & 0x80) ? 0 : 1;
    if (previous) previous();
}

}  // namespace

uint16_t getkey() {
    uint16_t key = pc::bios_readkey();
    if (key & 0xFF) return key & 0xFF;
    return uint16_t(kScanKey + (key >> 8));
}

void keystart() {
    pc::cli();
    previous = pc::getvect(9);
    pc::setvect(9, keymanager);
    pc::sti();
}

void keystop() {
    pc::cli();
    pc::setvect(9, previous);
    pc::sti();
}

void kbdmouse() {
    uint16_t buttons = 0;
    bool moved = false;
    if (keyboard.KeyDown[kScanInsert]) buttons = 1, moved = true;
    if (keyboard.KeyDown[kScanDelete]) buttons ^= 2, moved = true;
    int divisor = 10;
    if (keyboard.KeyDown[kScanLeftShift] || keyboard.KeyDown[kScanRightShift]) divisor = 1, keyboard.KeyMouseStep = 16;
    int step = keyboard.KeyMouseStep / divisor;
    int x = video.pointerx, y = video.pointery;
    if (keyboard.KeyDown[kScanLeft]) x -= step, moved = true;
    if (keyboard.KeyDown[kScanRight]) x += step, moved = true;
    if (keyboard.KeyDown[kScanUp]) y -= step, moved = true;
    if (keyboard.KeyDown[kScanDown]) y += step, moved = true;
    video.pointerx = int16_t(x < 0 ? 0 : x > 632 ? 632 : x);
    video.pointery = int16_t(y < 0 ? 0 : y > 792 ? 792 : y);
    video.buttons = buttons;
    keyboard.KeyMouseStep = moved ? int16_t(keyboard.KeyMouseStep + 15) : 10;
    keyboard.KeyMouseStep = keyboard.KeyMouseStep > 10 ? int16_t(keyboard.KeyMouseStep - 10) : 10;
    if (moved) keyboard.KeyboardLock = 1;
    if (keyboard.KeyboardLock)
        while (pc::bios_keyready()) pc::bios_readkey();
    if (!moved) keyboard.KeyboardLock = 0;
}
