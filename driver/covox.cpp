// The Covox Sound Master II: its own timer paces DMA channel 1; nothing to probe.
#include "driver/cards.h"
#include "driver/zstate.h"
#include "pc/card.h"
#include "pc/ports.h"

namespace {

// The direction register also holds the card still when written outside a start.
constexpr uint8_t kIdleDirection = 0;

void cvisr() {
    pc::outp(zstate.zport + 0x0C, 0);
    pc::outp(0x20, 0x20);
}

void cvstart(uint8_t direction) {
    zstate.direction = direction;
    pc::outp(zstate.zport + 0x0D, direction);
    installcardisr(cvisr);
    dmasetup(direction ? 0x55 : 0x59);
    uint16_t divisor = uint16_t(7100000 / zstate.zrate);
    pc::outp(zstate.zport + 0x0B, 0xB6);
    // The divisor rounds the rate; the card is told it whole.
    pc::tell_card_rate(zstate.zrate);
    pc::outp(zstate.zport + 0x0A, uint8_t(divisor));
    pc::outp(zstate.zport + 0x0A, uint8_t(divisor >> 8));
    pc::outp(zstate.zport + 0x0E, uint8_t(divisor >> 8));
}

void cvstop() {
    removecardisr();
    pc::cli();
    pc::outp(zstate.zport + 0x0D, kIdleDirection);
    pc::outp(0x0A, 0x05);
    pc::outp(0x0C, 0x00);
    pc::outp(0x03, 0x01);
    pc::outp(0x03, 0x00);
    pc::sti();
}

CardStart cvinit() {
    derivecardfields();
    return CardStart::Ready;
}

void cvshutdown() { pc::outp(zstate.zport + 0x0D, kIdleDirection); }

}  // namespace

const CardOps covoxops{cvinit, cvshutdown, cvstart, cvstop, dmaposition};
