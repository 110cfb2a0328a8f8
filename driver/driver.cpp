#include "driver/driver.h"

#include <cstring>

#include "driver/cards.h"
#include "driver/state.h"
#include "pc/memory.h"
#include "pc/ports.h"

ZState zstate;

void resetdriver() { zstate = ZState{}; }

namespace {

// Card numbers without a driver answer nothing and touch nothing.
CardStart noinit() { return CardStart::NoAnswer; }
void nothing() {}
void nostart(uint8_t) {}
uint16_t noposition() { return 0; }
const CardOps noops{noinit, nothing, nostart, nothing, noposition};

const CardOps& card() {
    if (zstate.zcard == 3) return soundblasterops;
    if (zstate.zcard == 4) return covoxops;
    return noops;
}

void timerhook() {
    pc::sti();
    pc::outp(0x20, 0x20);
    ++zstate.ztick;
    if (zstate.savedtimer) zstate.savedtimer();
}

void removetimerhook() {
    pc::cli();
    pc::setvect(8, zstate.savedtimer);
    pc::sti();
}

}  // namespace

CardStart zinit(int16_t cardnumber, uint16_t port, int16_t irq) {
    pc::cli();
    zstate.savedtimer = pc::getvect(8);
    pc::setvect(8, timerhook);
    pc::sti();
    zstate.zcard = uint16_t(cardnumber);
    zstate.zport = port;
    zstate.zirq = uint8_t(irq);
    zstate.zintson = 1;
    CardStart result = card().initialise();
    if (result != CardStart::Ready) removetimerhook();
    return result;
}

void zexit() {
    if (!zstate.zintson) return;
    zstate.zintson = 0;
    removetimerhook();
    zsoundoff();
    card().shutdown();
}

void zsoundon(Direction direction) {
    if (zstate.zsndena || !zstate.zintson) return;
    zstate.zsndena = 1;
    card().start(uint8_t(direction));
}

void zsoundoff() {
    if (!zstate.zsndena) return;
    zstate.zsndena = 0;
    card().stop();
}

void zupdate() {
    if (!zstate.zbuffer || !zstate.zsndena) return;
    zstate.zdmapos = card().position();
    zstate.zfree = uint16_t((zstate.zdmapos - zstate.zwritepos) & kRingMask);
    if (zstate.zfree >= 1000) zstate.zdebug = zstate.zfree;
}

void zusering(uint8_t* ring) {
    zstate.zbuffer = ring;
    std::memset(ring, kRingSilence, kDmaBufferBytes);
}

void zsetrate(uint16_t rate, uint32_t step) {
    zstate.zrate = rate;
    zstate.zstep = step;
}

void zringrestart(uint16_t writepos) {
    zstate.zfree = 0;
    zstate.zdmapos = 0;
    zstate.zwritepos = writepos;
    std::memset(zstate.zbuffer, kRingSilence, kDmaBufferBytes);
}

void zadvance(uint16_t count) { zstate.zwritepos = uint16_t((zstate.zwritepos + count) & kRingMask); }

void zsetpassthru(uint8_t on) { zstate.zpassthru = on; }

void derivecardfields() {
    zstate.intnum = uint16_t(8 + zstate.zirq);
    zstate.maskbyte = uint8_t(~(1 << zstate.zirq));
    uint16_t segment = zstate.zbuffer ? pc::segment_of(zstate.zbuffer) : 0;
    zstate.dmaaddress = uint16_t(segment * 16);
    zstate.dmapage = uint8_t(segment / 4096);
}

void installcardisr(pc::Isr handler) {
    pc::cli();
    zstate.savedvector = pc::getvect(zstate.intnum);
    pc::setvect(zstate.intnum, handler);
    zstate.savedmask = pc::inp(0x21);
    pc::outp(0x21, zstate.savedmask & zstate.maskbyte);
    pc::sti();
}

void removecardisr() {
    pc::cli();
    pc::setvect(zstate.intnum, zstate.savedvector);
    pc::outp(0x21, zstate.savedmask);
    pc::sti();
}

void dmasetup(uint8_t mode) {
    pc::cli();
    pc::outp(0x0A, 0x05);
    pc::outp(0x0C, 0x00);
    pc::outp(0x0B, mode);
    pc::outp(0x83, zstate.dmapage);
    pc::outp(0x0C, 0x00);
    pc::outp(0x02, uint8_t(zstate.dmaaddress));
    pc::outp(0x02, uint8_t(zstate.dmaaddress >> 8));
    pc::outp(0x03, 0xFF);
    pc::outp(0x03, 0x3F);
    pc::outp(0x0A, 0x01);
    pc::sti();
}

uint16_t dmaposition() {
    pc::cli();
    pc::outp(0x0C, 0x00);
    uint8_t low = pc::inp(0x03);
    uint8_t high = pc::inp(0x03);
    pc::sti();
    return uint16_t((0x3FFF - (high << 8 | low)) & kRingMask);
}
