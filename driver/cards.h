#pragma once
// Inside the driver: the five operations each card supplies, and the plumbing they share
// (the card's interrupt handler, DMA channel 1, the position read).
#include <cstdint>

#include "driver/driver.h"
#include "pc/interrupts.h"

struct CardOps {
    CardStart (*initialise)();
    void (*shutdown)();
    void (*start)(uint8_t direction);
    void (*stop)();
    uint16_t (*position)();
};

extern const CardOps soundblasterops;
extern const CardOps covoxops;

// The interrupt number, mask byte and the ring's DMA address and page from zirq and zbuffer.
void derivecardfields();
void installcardisr(pc::Isr handler);
void removecardisr();
// Channel 1 over the whole ring in auto-initialise mode: 0x59 play, 0x55 record.
void dmasetup(uint8_t mode);
uint16_t dmaposition();
