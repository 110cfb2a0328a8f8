#include "files/audioreader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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

// Frames into the sample chunk by chunk; false when the store ran out.
bool readframes(SNDFILE* sf, const SF_INFO& info, int s, const char* path) {
    int64_t frames = info.frames < INT32_MAX ? info.frames : INT32_MAX;
    std::vector<double> buffer(size_t(kFramesPerRead * info.channels));
    int32_t position = 0;
    bool complete = true, more = true;
    while (more && position < frames) {
        int32_t remaining;
        uint8_t* p = transferchunk(s + kWrite, position, position, frames, "Loading: %s\n%i%% done", path, &remaining);
        if (!p) {
            complete = false;
            break;
        }
        int64_t piece = remaining < frames - position ? remaining : frames - position;
        for (int64_t done = 0; done < piece;) {
            sf_count_t want = piece - done < kFramesPerRead ? piece - done : kFramesPerRead;
            sf_count_t got = sf_readf_double(sf, buffer.data(), want);
            for (sf_count_t f = 0; f < got; ++f) {
                double sum = 0;
                for (int c = 0; c < info.channels; ++c) sum += buffer[size_t(f * info.channels + c)];
                p[done + f] = audiobyte(sum / info.channels);
            }
            done += got;
            if (got < want) {
                piece = done;
                more = false;
            }
        }
        position += int32_t(piece);
    }
    SampleTable[s].Size = position;
    return complete;
}

}  // namespace

unsigned char audiobyte(double value) {
    double v = value * 128.0;
    if (!(v >= -128.0)) v = -128.0;  // NaN too
    if (v > 127.0) v = 127.0;
    return static_cast<unsigned char>(std::lround(v) + 128);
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
    bool complete = readframes(sf, info, s, path);
    takeloop(sf, slot);
    sf_close(sf);
    return complete ? AudioLoad::Complete : AudioLoad::OutOfMemory;
}
