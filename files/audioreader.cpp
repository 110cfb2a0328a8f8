#include "files/audioreader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "files/sndio.h"
#include "files/soundformats.h"
#include "files/transfer.h"
#include "gui/dialogs.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr sf_count_t kFramesPerRead = 4096;

// The first loop of an instrument chunk, when it lies within the loaded data. libsndfile's loop
// end is the first frame after the loop; the Header's is the loop's last byte.
void takeloop(SNDFILE* sf, SampleSlot& slot) {
    SF_INSTRUMENT instrument;
    std::memset(&instrument, 0, sizeof instrument);
    if (sf_command(sf, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) return;
    if (instrument.loop_count < 1 || instrument.loops[0].mode == SF_LOOP_NONE) return;
    int64_t start = instrument.loops[0].start, end = instrument.loops[0].end;
    if (start >= end || end > slot.Size) return;
    slot.Header.setLoopStart(int32_t(start));
    slot.Header.setLoopEnd(int32_t(end - 1));
    slot.Header.setLoopSet(true);
}

// Subtypes libsndfile hands over as integers scaled to the full 32-bit range with nothing lost;
// the others (floating point, companded, compressed) are read as doubles.
bool integersubtype(const SF_INFO& info) {
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: return true;
    default: return false;
    }
}

// Up to frames frames, mixed to bytes; the frames read.
template <typename Value>
int32_t readbytes(SNDFILE* sf, int channels, std::vector<Value>& buffer, uint8_t* out, int32_t frames) {
    int32_t done = 0;
    while (done < frames) {
        sf_count_t want = std::min<sf_count_t>(frames - done, kFramesPerRead);
        sf_count_t got;
        if constexpr (std::is_same_v<Value, int>) got = sf_readf_int(sf, buffer.data(), want);
        else got = sf_readf_double(sf, buffer.data(), want);
        for (sf_count_t f = 0; f < got; ++f) {
            const Value* frame = buffer.data() + f * channels;
            if constexpr (std::is_same_v<Value, int>) {
                int64_t sum = 0;
                for (int c = 0; c < channels; ++c) sum += frame[c];
                out[done + f] = audiobyte(sum, channels);
            } else {
                double sum = 0;
                for (int c = 0; c < channels; ++c) sum += frame[c];
                out[done + f] = audiobyte(sum / channels);
            }
        }
        done += int32_t(got);
        if (got < want) break;
    }
    return done;
}

// Frames into the sample a block at a time; false when the store ran out or the file holds
// more frames than a sample can.
template <typename Value>
bool readframes(SNDFILE* sf, const SF_INFO& info, int s, const char* path) {
    int64_t frames = std::min<int64_t>(info.frames, kMaxSampleBytes);
    std::vector<Value> buffer(size_t(kFramesPerRead * info.channels));
    std::vector<uint8_t> block(kTransferBytes);
    Transfer t{s, 0, frames, "Loading: %s\n%i%% done", path};
    int64_t position = 0;
    bool complete = frames == info.frames;
    while (position < frames) {
        int32_t want = int32_t(std::min<int64_t>(kTransferBytes, frames - position));
        int32_t got = readbytes(sf, info.channels, buffer, block.data(), want);
        if (got <= 0) break;
        int32_t stored = transferin(t, position, block.data(), got);
        position += stored;
        if (stored < got) {
            complete = false;
            break;
        }
        if (got < want) break;
    }
    SampleTable[s].Size = int32_t(position);
    return complete;
}

}  // namespace

unsigned char audiobyte(double value) {
    double v = value * 128.0;
    if (!(v >= -128.0)) v = -128.0;  // NaN too
    if (v > 127.0) v = 127.0;
    return static_cast<unsigned char>(std::lround(v) + 128);
}

unsigned char audiobyte(int64_t sum, int channels) {
    // The mean x 128 is sum / (2^24 x channels): nearest, halves away from zero, as lround.
    const int64_t d = int64_t(channels) << 24;
    int64_t q = sum >= 0 ? (2 * sum + d) / (2 * d) : -((-2 * sum + d) / (2 * d));
    q = std::clamp<int64_t>(q, -128, 127);
    return static_cast<unsigned char>(q + 128);
}

AudioLoad loadaudio(int handle, int s, const char* path) {
    SndHandle h{handle};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    // Plain signed bytes have no header to tell libsndfile their shape: the name does, at the
    // rate of files without a header.
    if (const SoundFormat* format = soundformat(path); format && israwformat(*format)) {
        info.format = format->format;
        info.channels = 1;
        info.samplerate = int(SampleTable[s].Header.Rate());
    }
    SNDFILE* sf = sndopen(h, SFM_READ, &info);
    if (!sf) return AudioLoad::NotAudio;
    if (!sndtrusted(handle, info, path) || info.channels < 1) {
        sf_close(sf);
        return AudioLoad::NotAudio;
    }
    SampleSlot& slot = SampleTable[s];
    slot.Header.setRate(info.samplerate);
    bool complete = integersubtype(info) ? readframes<int>(sf, info, s, path) : readframes<double>(sf, info, s, path);
    takeloop(sf, slot);
    sf_close(sf);
    return complete ? AudioLoad::Complete : AudioLoad::OutOfMemory;
}
