#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/sdl/sdl_audio.h"

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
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

}  // namespace
