// The SoundBlaster: its DSP behind four ports, 8-bit mono single-cycle blocks over DMA
// channel 1, re-armed from its interrupt handler.
#include "driver/cards.h"
#include "driver/zstate.h"
#include "pc/card.h"
#include "pc/machine.h"
#include "pc/ports.h"

namespace {

// A counted loop the compiler keeps; on this machine the card needs no real wait.
void delay(long iterations) {
    for (long i = 0; i < iterations; ++i) __asm__ __volatile__("");
}

void dspwrite(uint8_t byte) {
    while (pc::inp(zstate.sbwrite) & 0x80) {
    }
    pc::outp(zstate.sbwrite, byte);
}

// The stop sequences give a card that stays busy 50 reads, then write anyway.
void dspwritebounded(uint8_t byte) {
    for (int i = 0; i < 50 && (pc::inp(zstate.sbwrite) & 0x80); ++i) {
    }
    pc::outp(zstate.sbwrite, byte);
}

void drain() {
    for (int i = 0; i < 5; ++i)
        if (pc::inp(zstate.sbstatus) & 0x80) {
            pc::inp(zstate.sbdata);
            return;
        }
}

int dspreset() {
    drain();
    pc::outp(zstate.zport + 0x06, 1);
    delay(10);
    pc::outp(zstate.zport + 0x06, 0);
    delay(10);
    int reads = 0;
    while (!(pc::inp(zstate.sbstatus) & 0x80))
        if (++reads >= 1000) return 1;
    if (pc::inp(zstate.sbdata) != 0xAA) return 1;
    drain();
    return 0;
}

void sbisr() {
    pc::inp(zstate.sbstatus);
    dspwrite(zstate.direction ? 0x24 : 0x14);
    dspwrite(0x00);
    dspwrite(0x40);
    zstate.zirqseen = 1;
    pc::outp(0x20, 0x20);
}

void sbstart(uint8_t direction) {
    zstate.direction = direction;
    installcardisr(sbisr);
    dmasetup(direction ? 0x55 : 0x59);
    drain();
    dspwrite(direction && !zstate.zpassthru ? 0xD3 : 0xD1);
    dspwrite(0x40);
    // The time constant rounds the rate (1,000,000 / (256 - TC)); the card is told it whole.
    pc::tell_card_rate(zstate.zrate);
    dspwrite(uint8_t(256 - 1000000 / zstate.zrate));
    dspwrite(direction ? 0x24 : 0x14);
    dspwrite(0x10);
    dspwrite(0x00);
    drain();
}

void sbhalt() {
    pc::cli();
    drain();
    drain();
    dspwritebounded(0xD0);
    dspwritebounded(0xD3);
    drain();
    drain();
    drain();
    pc::sti();
}

void sbstop() {
    removecardisr();
    sbhalt();
    dspwritebounded(0xD3);
}

CardStart sbinit() {
    zstate.sbdata = uint16_t(zstate.zport + 0x0A);
    zstate.sbwrite = uint16_t(zstate.zport + 0x0C);
    zstate.sbstatus = uint16_t(zstate.zport + 0x0E);
    derivecardfields();
    int attempt = 0;
    while (dspreset() != 0) {
        if (++attempt == 5) return CardStart::NoAnswer;
        delay(65536);
    }
    zstate.ztick = 0;
    zstate.zirqseen = 0;
    sbstart(0);
    while (!zstate.zirqseen && zstate.ztick < 9) pc::wait_step();
    sbstop();
    return zstate.zirqseen ? CardStart::Ready : CardStart::NoInterrupt;
}

void sbshutdown() { sbhalt(); }

}  // namespace

const CardOps soundblasterops{sbinit, sbshutdown, sbstart, sbstop, dmaposition};
