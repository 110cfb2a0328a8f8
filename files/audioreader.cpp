#include "files/audioreader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "files/headerrate.h"
#include "files/iffpatch.h"
#include "files/rates.h"
#include "files/sndio.h"
#include "files/soundformats.h"
#include "files/transfer.h"
#include "model/dialogs.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

constexpr sf_count_t kFramesPerRead = 4096;

// The first loop of an instrument chunk (WAV's smpl, AIFF's sustain loop). libsndfile's loop end
// is the first frame after the loop.
FileLoop instrumentloop(SNDFILE* sf) {
    SF_INSTRUMENT instrument;
    std::memset(&instrument, 0, sizeof instrument);
    if (sf_command(sf, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) return {};
    if (instrument.loop_count < 1 || instrument.loops[0].mode == SF_LOOP_NONE) return {};
    int64_t start = instrument.loops[0].start, end = instrument.loops[0].end;
    if (start >= end || end > INT32_MAX) return {};
    return {int32_t(start), int32_t(end - 1)};
}

// The file's loop as the sample's, when it lies within the loaded data.
void takeloop(const FileLoop& loop, SampleSlot& slot) {
    if (!loop.set() || loop.first < 0 || loop.last >= slot.Size) return;
    slot.Header.setLoopStart(loop.first);
    slot.Header.setLoopEnd(loop.last);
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

// The bits below a byte of libsndfile's integer range, and the byte of the mean of 2^k values
// by a shift: nearest, halves away from zero, as the division audiobyte makes otherwise.
constexpr int kBelowByte = 24;
inline uint8_t shiftedbyte(int64_t sum, int shift) {
    const int64_t half = int64_t(1) << (shift - 1);
    const int64_t q = sum >= 0 ? (sum + half) >> shift : -((half - sum) >> shift);
    return static_cast<uint8_t>(std::clamp<int64_t>(q, -128, 127) + 128);
}
inline uint8_t monobyte(int value) { return shiftedbyte(value, kBelowByte); }

// Up to frames frames, mixed to bytes; the frames read.
template <typename Value>
int32_t readbytes(SNDFILE* sf, int channels, std::vector<Value>& buffer, uint8_t* out, int32_t frames) {
    int32_t done = 0;
    while (done < frames) {
        sf_count_t want = std::min<sf_count_t>(frames - done, kFramesPerRead);
        sf_count_t got;
        if constexpr (std::is_same_v<Value, int>)
            got = sf_readf_int(sf, buffer.data(), want);
        else
            got = sf_readf_double(sf, buffer.data(), want);
        if constexpr (std::is_same_v<Value, int>) {
            if (channels == 1) {
                // One channel, the common case: the mean is the value, its byte a shift.
                uint8_t* const to = out + done;
                const Value* const from = buffer.data();
                for (sf_count_t f = 0; f < got; ++f) to[f] = monobyte(from[f]);
                done += int32_t(got);
                if (got < want) break;
                continue;
            }
        }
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

// The file's frames into the sample a block at a time, each mixed straight into its bytes by
// read, which gives fewer at the file's end; false when the store ran out or the file holds
// more frames than a sample can.
bool fillframes(int s, const char* path, int64_t fileframes, const BlockFiller& read) {
    int64_t frames = std::min<int64_t>(fileframes, kMaxSampleBytes);
    Transfer t{s, 0, frames, "Loading: %s\n%i%% done", path};
    bool ended = false;  // the file gave fewer frames than it said it holds
    const BlockFiller mix = [&](uint8_t* to, int32_t count) {
        const int32_t got = read(to, count);
        ended = got < count;
        return got;
    };
    int64_t position = 0;
    bool complete = frames == fileframes;
    while (position < frames) {
        int32_t want = int32_t(std::min<int64_t>(kTransferBytes, frames - position));
        int32_t stored = transferfill(t, position, want, mix);
        position += stored;
        if (stored == want) continue;
        complete = complete && ended;
        break;
    }
    smpsetsize(s, int32_t(position));
    return complete;
}

// 8-bit mono data that the container holds as it is: its bytes are the sample's, read straight
// into it (libsndfile finds the data and stops at its end), a signed byte with its top bit
// turned over. The other containers of such data (FLAC above all) code it.
bool storedasis(const SF_INFO& info) {
    const int type = info.format & SF_FORMAT_TYPEMASK, subtype = info.format & SF_FORMAT_SUBMASK;
    const bool plain = type == SF_FORMAT_WAV || type == SF_FORMAT_AIFF || type == SF_FORMAT_AU || type == SF_FORMAT_RAW;
    return plain && info.channels == 1 && (subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8);
}

bool readasis(SNDFILE* sf, const SF_INFO& info, int s, const char* path) {
    const bool flip = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_S8;
    return fillframes(s, path, info.frames, [&](uint8_t* to, int32_t count) {
        const int32_t got = int32_t(std::max<sf_count_t>(0, sf_read_raw(sf, to, count)));
        if (flip)
            for (int32_t i = 0; i < got; ++i) to[i] ^= kSilence;
        return got;
    });
}

template <typename Value>
bool readframes(SNDFILE* sf, const SF_INFO& info, int s, const char* path) {
    std::vector<Value> buffer(size_t(kFramesPerRead * info.channels));
    return fillframes(s, path, info.frames,
                      [&](uint8_t* to, int32_t count) { return readbytes(sf, info.channels, buffer, to, count); });
}

// A stereo 8SVX's body holds its channels one after the other: a block of each, mixed as any
// file's channels are. libsndfile would take them for one channel twice as long.
bool readsvxstereo(int handle, const SvxFile& svx, int s, const char* path) {
    std::vector<int8_t> left(kTransferBytes), right(kTransferBytes);
    int64_t at = 0;
    auto half = [&](std::vector<int8_t>& into, int64_t from, int32_t count) {
        if (pc::dos_seek(handle, long(from), SEEK_SET) != long(from)) return long(0);
        return std::max(0L, pc::dos_read(handle, into.data(), static_cast<unsigned long>(count)));
    };
    return fillframes(s, path, svx.frames, [&](uint8_t* to, int32_t count) {
        const int32_t got = int32_t(std::min(half(left, svx.body + at, count), half(right, svx.right + at, count)));
        for (int32_t i = 0; i < got; ++i)
            to[i] = audiobyte((int64_t(left[size_t(i)]) + right[size_t(i)]) * (int64_t(1) << kBelowByte), 2);
        at += got;
        return got;
    });
}

}  // namespace

unsigned char audiobyte(double value) {
    double v = value * 128.0;
    if (!(v >= -128.0)) v = -128.0;  // NaN too
    if (v > 127.0) v = 127.0;
    return static_cast<unsigned char>(std::lround(v) + 128);
}

unsigned char audiobyte(int64_t sum, int channels) {
    // The mean x 128 is sum / (2^24 x channels): nearest, halves away from zero, as lround; a
    // shift where the channels are a power of two.
    if ((channels & (channels - 1)) == 0) return shiftedbyte(sum, kBelowByte + std::countr_zero(unsigned(channels)));
    const int64_t d = int64_t(channels) << kBelowByte;
    int64_t q = sum >= 0 ? (2 * sum + d) / (2 * d) : -((-2 * sum + d) / (2 * d));
    q = std::clamp<int64_t>(q, -128, 127);
    return static_cast<unsigned char>(q + 128);
}

AudioLoad loadaudio(int handle, int s, const char* path) {
    SndHandle h{handle};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    // Signed bytes whose shape libsndfile is told: an 8SVX's body, found from its chunks (with
    // VHDR's rate and loop; files/iffpatch.h says why), and a .s8 name's plain data, which has no
    // header and takes the rate of files without one.
    const SvxFile svx = readsvx(handle);
    SampleSlot& slot = store.SampleTable[s];
    if (svx.plain && svx.stereo) {
        slot.Header.setRate(readrate(svx.rate, path));
        const bool complete = readsvxstereo(handle, svx, s, path);
        takeloop(svx.loop, slot);
        return complete ? AudioLoad::Complete : AudioLoad::OutOfMemory;
    }
    const SoundFormat* format = soundformat(path);
    const bool told = svx.plain || (format && israwformat(*format));
    if (told) {
        info.format = SF_FORMAT_RAW | SF_FORMAT_PCM_S8;
        info.channels = 1;
        info.samplerate = std::max<int>(kLowestRate, store.SampleTable[s].Header.Rate());  // libsndfile wants one
    }
    // A rate field libsndfile refuses or alters is the header's as it stands (read before
    // libsndfile takes the handle's place): a file refused for it is read with a rate libsndfile
    // takes shown in its place; the header's rate loads at the nearest a sample holds, as any
    // file's rate does.
    const HeaderRate field = told ? HeaderRate{} : headerrate(handle);
    SndFile file = sndopen(h, SFM_READ, &info);
    if (!file && field.at >= 0) {
        showtaken(h, field);
        std::memset(&info, 0, sizeof info);
        file = sndopen(h, SFM_READ, &info);
    }
    SNDFILE* sf = file.get();
    if (!sf) return AudioLoad::NotAudio;
    sf_count_t body = svx.body;
    bool placed = !svx.plain ||
                  (sf_command(sf, SFC_SET_RAW_START_OFFSET, &body, sizeof body) == 0 && sf_seek(sf, 0, SEEK_SET) == 0);
    if (!placed || !sndtrusted(handle, info, path) || info.channels < 1) return AudioLoad::NotAudio;
    if (svx.plain) info.frames = svx.frames;
    int64_t rate = svx.plain ? svx.rate : info.samplerate;
    if (field.at >= 0) rate = field.rate;
    slot.Header.setRate(readrate(rate, path));
    bool complete = storedasis(info)       ? readasis(sf, info, s, path)
                    : integersubtype(info) ? readframes<int>(sf, info, s, path)
                                           : readframes<double>(sf, info, s, path);
    takeloop(svx.plain ? svx.loop : instrumentloop(sf), slot);
    return complete ? AudioLoad::Complete : AudioLoad::OutOfMemory;
}
