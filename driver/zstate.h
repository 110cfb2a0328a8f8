#pragma once
// The sound driver's state record, through which the sound engine and the panels exchange
// values with it, and the DMA ring's size.
#include <cstdint>

#include "pc/interrupts.h"

constexpr uint16_t kDmaBufferBytes = 16384;
constexpr uint16_t kRingMask = 0x3FFF;
// A step of one source byte for each byte written: the sound at the card's own rate.
constexpr uint32_t kUnsteppedRate = 0x10000;
// An unsigned 8-bit sample's zero: what a silent ring holds.
constexpr uint8_t kRingSilence = 0x80;

struct ZState {
    uint16_t zrate = 10000;  // Hz, for the next zsoundon
    uint8_t zpassthru = 0;   // SoundBlaster: speaker on while recording
    uint16_t zdebug = 0;     // last zfree of at least 1000
    uint8_t zintson = 0;     // 1 from zinit to zexit
    uint8_t zsndena = 0;     // 1 between zsoundon and zsoundoff
    uint16_t zcard = 3;      // 3 SoundBlaster, 4 Covox Sound Master II
    uint16_t zport = 0x220;
    uint8_t zirq = 7;
    uint8_t* zbuffer = nullptr;       // the DMA ring, at offset 0 of its segment; null until allocated
    uint16_t zwritepos = 0;           // where the engine writes (plays) or reads (records) next
    uint16_t zfree = 0;               // (zdmapos - zwritepos) mod 16384
    uint16_t zdmapos = 0;             // the byte the DMA controller moves next
    uint32_t zstep = kUnsteppedRate;  // 16.16 source positions per byte written
    uint16_t zstepacc = 0;            // the stepping's fraction, kept from call to call
    uint16_t zwritten = 0;            // bytes written by the last zmixcopy or zmixfill
    uint16_t zconsumed = 0;           // source positions consumed by it
    uint8_t zpeaks[8] = {};           // spectrum band peaks
    uint8_t ztick = 0;                // timer interrupts counted
    uint8_t zirqseen = 0;             // set by the SoundBlaster's handler

    // Card-private: the SoundBlaster's DSP ports, the card's interrupt, the saved vectors and
    // mask, the DMA address and page of the ring, the direction of the last start.
    uint16_t sbdata = 0, sbwrite = 0, sbstatus = 0;
    uint16_t intnum = 0;
    uint8_t maskbyte = 0xFF;
    pc::Isr savedvector = nullptr;
    uint8_t savedmask = 0xFF;
    pc::Isr savedtimer = nullptr;
    uint16_t dmaaddress = 0;
    uint8_t dmapage = 0;
    uint8_t direction = 0;
};

extern ZState zstate;
