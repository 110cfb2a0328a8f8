// RECORD from the card's input (a WAV the test writes), with and without waiting for a
// signal, then STOP and SAVE: the file holds exactly what came in, and the window shows it.
#include <gtest/gtest.h>

#include <cstdint>

#include "e2e/flow.h"

namespace {

using namespace flow;
constexpr int kRate = 10000;
constexpr size_t kSilence = 5000, kTone = 10000;

// Silence, then a loud signal that never repeats (so each stretch of it is found in one place
// only), then silence again.
std::string inputsignal() {
    std::string s(kSilence, char(0x80));
    uint32_t r = 12345;
    for (size_t i = 0; i < kTone; ++i) {
        r = r * 1103515245u + 12345u;
        int v = 10 + int(r >> 16) % 100;  // 10..109 away from silence
        s += char(i % 2 ? 0x80 + v : 0x80 - v);
    }
    return s + std::string(3000, char(0x80));
}

void le(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
}

// An 8-bit mono PCM WAV of the bytes.
std::string wav(const std::string& bytes, int rate) {
    std::string w = "RIFF";
    le(w, uint32_t(36 + bytes.size()), 4);
    w += "WAVEfmt ";
    le(w, 16, 4), le(w, 1, 2), le(w, 1, 2), le(w, uint32_t(rate), 4), le(w, uint32_t(rate), 4), le(w, 1, 2),
        le(w, 8, 2);
    w += "data";
    le(w, uint32_t(bytes.size()), 4);
    return w + bytes;
}

bool loud(char c) { return uint8_t(c) < 0x7C || uint8_t(c) > 0x84; }

const std::vector<std::string> kArgs{"--audio-in", "in.wav", "/S10000"};
const std::string kDigitzWait = button(kCmdDigWait);

TEST(RecordFlow, WaitsForTheSignalThenRecordsItAndSavesWhatCameIn) {
    TempDir dir;
    const std::string input = inputsignal();
    dir.write("in.wav", wav(input, kRate));
    // The signal starts half a second in; the input lasts 1.8 s.
    auto r = run_script(dir,
                        key('r') + "wait 300\nshot waiting.png\nwait 1200\nshot recording.png\n" + key(kKeyEnter) +
                            "wait 300\nshot stopped.png\n" + savesample(1, "rec.smp"),
                        kArgs);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(image_shows(shot(dir, "waiting.png"), "waiting for input signal"));
    EXPECT_TRUE(image_shows(shot(dir, "recording.png"), "bytes digitized (0.00)"));

    const std::string saved = samplebytes(dir.file("rec.smp"));
    ASSERT_GT(saved.size(), 1000u);
    size_t from = input.find(saved);
    ASSERT_NE(from, std::string::npos) << "the recording is one stretch of the input";
    // It starts at the first 16 bytes that hold more than 3 loud ones: at the signal, give or
    // take one block of dropped input.
    EXPECT_GE(from, kSilence - 12);
    EXPECT_LT(from, kSilence + 4096);
    int louds = 0;
    for (size_t i = 0; i < 16; ++i) louds += loud(saved[i]);
    EXPECT_GT(louds, 3);

    // The window shows the whole recording, cursor at its start.
    const std::string line = infoline(shot(dir, "stopped.png"), 1);
    EXPECT_EQ(infovalue(line, "Size"), long(saved.size())) << line;
    EXPECT_EQ(infovalue(line, "Pos"), 0) << line;
    EXPECT_EQ(infovalue(line, "DispStart"), 0) << line;
    EXPECT_EQ(infovalue(line, "DispEnd"), long(saved.size())) << line;
}

TEST(RecordFlow, WithoutWaitingRecordsAtOnceAfterTheRingsSilence) {
    TempDir dir;
    const std::string input = inputsignal();
    dir.write("in.wav", wav(input, kRate));
    auto r = run_script(dir,
                        kDigitzWait + key('r') + "wait 1000\n" + key(kKeyEnter) + "wait 300\nshot stopped.png\n" +
                            savesample(1, "rec.smp"),
                        kArgs);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string saved = samplebytes(dir.file("rec.smp"));
    ASSERT_GT(saved.size(), 384u + kSilence) << "recorded into the signal";
    // The 384 bytes of the freshly filled ring come first, then the input from its start.
    EXPECT_EQ(saved.substr(0, 384), std::string(384, char(0x80)));
    EXPECT_EQ(saved.substr(384), input.substr(0, saved.size() - 384));
    EXPECT_EQ(infovalue(infoline(shot(dir, "stopped.png"), 1), "Size"), long(saved.size()));
}

}  // namespace
