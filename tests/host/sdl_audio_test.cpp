#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_audio.h"
#include "pc/host.h"
#include "pc/interrupts.h"

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The card tells the host of a start or a stop with the machine lock held, which the device's
// callback thread takes too: a test does as the card does.
void locked_start(host::SdlAudio& audio) {
    std::lock_guard<std::recursive_mutex> held(pc::machine_lock());
    audio.started(10000, 0);
}

void locked_stop(host::SdlAudio& audio) {
    std::lock_guard<std::recursive_mutex> held(pc::machine_lock());
    audio.stopped();
}

// Without any audio device the card records silence, and the console says so once.
TEST(SdlAudio, NoCaptureDeviceGivesSilenceAndOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        host::SdlAudio audio;
        EXPECT_FALSE(audio.pulls());
        for (int start = 0; start < 3; ++start) {
            audio.started(10000, 1);
            for (int i = 0; i < 100; ++i) ASSERT_EQ(audio.input(), 0x80);
            audio.stopped();
        }
    }
    std::string said = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(count(said, "no capture device"), 1u) << said;
}

// The output device streams silence while the card is still: it is closed when the program
// halts the card, and a tenth of a second after the device opened (or the card ran out of its
// own); the card is still heard, and the next start opens it again.
TEST(SdlAudio, TheOutputRestsWhileTheCardIsStill) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::HeadlessHost clock;
    pc::set_host(&clock);
    {
        host::SdlAudio audio;
        ASSERT_TRUE(audio.pulls());
        clock.advance(99'999);
        audio.rest();
        EXPECT_TRUE(audio.pulls()) << "closed before its time";
        clock.advance(1);
        audio.rest();
        EXPECT_FALSE(audio.pulls());
        EXPECT_TRUE(audio.has_output());
        locked_start(audio);
        EXPECT_TRUE(audio.pulls());
        audio.rest();
        EXPECT_TRUE(audio.pulls()) << "closed while the card plays";
        locked_stop(audio);
        audio.rest();
        EXPECT_FALSE(audio.pulls()) << "open after a halt";
        // A start right after a halt, before any rest: a fresh device in place of the old.
        locked_start(audio);
        locked_stop(audio);
        locked_start(audio);
        EXPECT_TRUE(audio.pulls());
    }
    pc::set_host(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
