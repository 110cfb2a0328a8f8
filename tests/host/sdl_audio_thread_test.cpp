// The audio device's thread pulls the card while the main thread programs it and fills or
// empties the DMA buffer from the card's interrupt, as the driver does; recording adds the
// capture device's thread. Run under the thread sanitizer, this shows any state they share
// outside their locks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_audio.h"
#include "pc/card.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "support/case_name.h"

namespace {

// Two blocks at 3000:0000 (channel 1's page 3): the card runs on in one while the interrupt
// deals with the other.
constexpr uint32_t kBuffer = 0x30000;
constexpr uint16_t kBlock = 100;  // bytes a block: 10 ms at the rate below
constexpr uint16_t kBufferBytes = 2 * kBlock;
constexpr uint8_t kTimeConstant = 156;  // 10,000 bytes a second
constexpr int kBlocks = 20;
// Only a failure detector for a device thread that never pulls.
constexpr auto kGiveUp = std::chrono::seconds(60);

struct Transfer {
    const char* name = "";
    uint8_t dma_mode = 0;     // single, auto-init, channel 1, and the direction
    uint8_t dsp_command = 0;  // the 8-bit single-cycle block
};
constexpr Transfer kTransfers[] = {{"Play", 0x59, 0x14}, {"Record", 0x55, 0x24}};

Transfer transfer;
int blocks_done = 0;

void dsp(uint8_t byte) { pc::outp(0x22C, byte); }

void start_block() {
    dsp(transfer.dsp_command);
    dsp(uint8_t(kBlock - 1));
    dsp(uint8_t((kBlock - 1) >> 8));
}

// The card's interrupt: the block it has just left rewritten, then the next block started.
// A late interrupt lets the card run on into that block, so the bytes are written under the
// machine lock, as the card moves them.
void on_block_end() {
    uint32_t left = kBuffer + uint32_t(blocks_done % 2) * kBlock;
    ++blocks_done;
    {
        std::lock_guard<std::recursive_mutex> lock(pc::machine_lock());
        for (uint16_t i = 0; i < kBlock; ++i) *pc::physical(left + i) = uint8_t(blocks_done + i);
    }
    pc::inp(0x22E);  // acknowledges the card
    start_block();
    pc::outp(0x20, 0x20);
}

class SdlAudioThread : public ::testing::TestWithParam<Transfer> {};

TEST_P(SdlAudioThread, TheDeviceThreadsRunTheCardBesideTheMainThread) {
    transfer = GetParam();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::HeadlessHost clock;
    pc::set_host(&clock);
    pc::boot();
    pc::insert_card(pc::CardKind::SoundBlaster);
    {
        host::SdlAudio audio;
        ASSERT_TRUE(audio.pulls());
        pc::set_audio(&audio);
        blocks_done = 0;
        pc::setvect(15, on_block_end);
        pc::outp(0x21, 0x38);  // line 7 open
        // Channel 1 over the buffer, round and round.
        pc::outp(0x0A, 0x05);
        pc::outp(0x0C, 0);
        pc::outp(0x0B, transfer.dma_mode);
        pc::outp(0x83, 0x03);
        pc::outp(0x02, 0x00);
        pc::outp(0x02, 0x00);
        pc::outp(0x03, uint8_t(kBufferBytes - 1));
        pc::outp(0x03, uint8_t((kBufferBytes - 1) >> 8));
        pc::outp(0x0A, 0x01);
        dsp(0xD1);
        dsp(0x40);
        dsp(kTimeConstant);
        start_block();
        auto give_up = std::chrono::steady_clock::now() + kGiveUp;
        while (blocks_done < kBlocks && std::chrono::steady_clock::now() < give_up) {
            pc::checkpoint();
            // So late that the card gave up waiting: it starts again.
            if (pc::card_rate() == 0) start_block();
            std::this_thread::yield();
        }
        EXPECT_GE(blocks_done, kBlocks);
        dsp(0xD0);
        pc::set_audio(nullptr);
    }
    pc::insert_card(pc::CardKind::None);
    pc::set_host(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Directions, SdlAudioThread, ::testing::ValuesIn(kTransfers),
                         [](const auto& i) { return testsupport::case_name(i.param.name); });

}  // namespace
