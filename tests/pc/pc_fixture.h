#pragma once
// The device tests' common ground: a freshly booted PC on the headless host's virtual clock,
// and DMA channel 1 set up over a buffer at 3000:0000.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/ports.h"

class BootedPcTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::set_host(&host);
        pc::boot();
    }
    void TearDown() override { pc::set_host(nullptr); }
    host::HeadlessHost host;
};

// Channel 1 over count + 1 bytes at 3000:0000 in the given mode, then unmasked.
inline void program_dma_channel1(uint8_t mode, uint16_t count) {
    pc::outp(0x0A, 0x05);
    pc::outp(0x0C, 0);
    pc::outp(0x0B, mode);
    pc::outp(0x83, 0x03);
    pc::outp(0x02, 0x00);
    pc::outp(0x02, 0x00);
    pc::outp(0x03, uint8_t(count));
    pc::outp(0x03, uint8_t(count >> 8));
    pc::outp(0x0A, 0x01);
}
