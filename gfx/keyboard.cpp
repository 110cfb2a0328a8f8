#include "gfx/keyboard.h"

#include <vector>

#include "gfx/keys.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "pc/interrupts.h"
#include "pc/keyboard.h"
#include "pc/ports.h"

namespace {

pc::Isr previous = nullptr;

constexpr uint16_t kDataPort = 0x60, kControlPort = 0x61, kInterruptController = 0x20;
constexpr uint8_t kAcknowledgeBit = 0x80, kEndOfInterrupt = 0x20, kBreakBit = 0x80;
constexpr uint8_t kScanEsc = 0x01;

// Takes the keyboard's byte without the BIOS, which then never buffers it.
void keepfrombios() {
    const uint8_t control = pc::inp(kControlPort);
    pc::outp(kControlPort, uint8_t(control | kAcknowledgeBit));
    pc::outp(kControlPort, control);
    pc::outp(kInterruptController, kEndOfInterrupt);
}

// Notes the key in the table, then lets the BIOS put it into its buffer; a make code for a key
// already held is a repeat, which the key that stopped a job does not pass on.
void keymanager() {
    const uint8_t code = pc::inp(kDataPort), scan = uint8_t(code & ~kBreakBit);
    const bool down = !(code & kBreakBit), repeat = down && gfx.keyboard.KeyDown[scan];
    gfx.keyboard.KeyDown[scan] = down ? 1 : 0;
    if (scan == gfx.keyboard.HeldStop && !down) gfx.keyboard.HeldStop = 0;
    if (scan == gfx.keyboard.HeldStop && repeat) return keepfrombios();
    if (previous) previous();
}

}  // namespace

uint16_t getkey() {
    uint16_t key = pc::bios_readkey();
    if (key & 0xFF) return key & 0xFF;
    return uint16_t(kScanKey + (key >> 8));
}

bool escapestop() {
    if (!pc::bios_keyready() || getkey() != kKeyEsc) return false;
    if (!gfx.keyboard.KeyDown[kScanEsc]) return true;
    gfx.keyboard.HeldStop = kScanEsc;
    // The Esc keys already waiting are its repeats too: the others go back in their order.
    std::vector<uint16_t> others;
    while (pc::bios_keyready())
        if (uint16_t key = pc::bios_readkey(); (key & 0xFF) != kKeyEsc) others.push_back(key);
    for (uint16_t key : others) pc::bios_stuffkey(key);
    return true;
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
    if (gfx.keyboard.KeyDown[kScanInsert]) buttons = 1, moved = true;
    if (gfx.keyboard.KeyDown[kScanDelete]) buttons ^= 2, moved = true;
    int divisor = 10;
    if (gfx.keyboard.KeyDown[kScanLeftShift] || gfx.keyboard.KeyDown[kScanRightShift])
        divisor = 1, gfx.keyboard.KeyMouseStep = 16;
    int step = gfx.keyboard.KeyMouseStep / divisor;
    int x = gfx.video.pointerx, y = gfx.video.pointery;
    if (gfx.keyboard.KeyDown[kScanLeft]) x -= step, moved = true;
    if (gfx.keyboard.KeyDown[kScanRight]) x += step, moved = true;
    if (gfx.keyboard.KeyDown[kScanUp]) y -= step, moved = true;
    if (gfx.keyboard.KeyDown[kScanDown]) y += step, moved = true;
    gfx.video.pointerx = int16_t(x < 0 ? 0 : x > 632 ? 632 : x);
    gfx.video.pointery = int16_t(y < 0 ? 0 : y > 792 ? 792 : y);
    gfx.video.buttons = buttons;
    gfx.keyboard.KeyMouseStep = moved ? int16_t(gfx.keyboard.KeyMouseStep + 15) : 10;
    gfx.keyboard.KeyMouseStep = gfx.keyboard.KeyMouseStep > 10 ? int16_t(gfx.keyboard.KeyMouseStep - 10) : 10;
    if (moved) gfx.keyboard.KeyboardLock = 1;
    if (gfx.keyboard.KeyboardLock)
        while (pc::bios_keyready()) pc::bios_readkey();
    if (!moved) gfx.keyboard.KeyboardLock = 0;
}
