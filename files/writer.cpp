// The two sample file writers: a whole sample (plain or packed, with or without header) and a
// marked area (always plain); to a path ending in ".wav", either as an 8-bit mono WAV. Both write a new file next to the target and rename it over the
// target only once every byte is written, so a failed save never costs the old file.
#include <cstring>
#include <string>

#include "core/state.h"
#include "files/delta.h"
#include "files/diskbox.h"
#include "files/header.h"
#include "files/samplefiles.h"
#include "files/sndio.h"
#include "files/tempfile.h"
#include "files/transfer.h"
#include "files/writer.h"
#include "gui/dialogs.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/vm.h"

namespace {

enum class Outcome { Done, Failed, Unreachable, Uncreatable };

bool writeall(int handle, const void* bytes, long count) {
    if (pc::dos_write(handle, bytes, unsigned(count)) == count) return true;
    msgbox("File write error.");
    return false;
}

SampleHeader buildheader(const SaveJob& job) {
    SampleHeader h = SampleTable[job.sample].Header;
    h.bytes[kHeaderMarkAt] = kHeaderMark;
    std::strncpy(reinterpret_cast<char*>(h.bytes + kHeaderNameAt), job.path.c_str(), kHeaderNameBytes);
    h.bytes[kHeaderLengthAt] = kHeaderParagraphs;
    h.bytes[kHeaderLengthAt + 1] = 0;
    h.set32(kHeaderSamplesAt, job.length);
    h.bytes[kHeaderPackingAt] = job.packed ? kPacked : kPlain;
    if (job.area) {
        h.bytes[kHeaderLoopFlagsAt] = 0;
        h.setLoopStart(0);
        h.setLoopEnd(0);
    }
    std::memcpy(h.bytes + kHeaderMagicAt, kHeaderMagic, 4);
    return h;
}

// Walks the job's bytes piece by piece through channel 1, showing progress; each piece goes to
// put, which returns false to stop.
template <typename Put>
Outcome eachpiece(const SaveJob& job, const char* progress, Put put) {
    for (int32_t position = 0; position < job.length;) {
        int32_t remaining;
        const uint8_t* p =
            transferchunk(job.sample, job.start + position, position, job.length, progress, job.path.c_str(), &remaining);
        if (!p) return Outcome::Unreachable;
        int32_t piece = remaining < job.length - position ? remaining : job.length - position;
        if (!put(p, piece)) return Outcome::Failed;
        position += piece;
    }
    return Outcome::Done;
}

Outcome writeplain(int handle, const SaveJob& job) {
    return eachpiece(job, "Saving: %s\n%i%% done",
                     [&](const uint8_t* p, int32_t piece) { return writeall(handle, p, piece); });
}

// Two codes a byte, low nibble first; a last odd code is not written.
Outcome writepacked(int handle, const SaveJob& job) {
    PackBuffer buffer;
    if (!buffer.data()) {
        msgbox("Out of memory!");
        return Outcome::Failed;
    }
    uint8_t* out = buffer.data();
    int16_t running = kDeltaStart;
    int count = 0;
    Outcome o = eachpiece(job, "Saving packed: %s\n%i%% done", [&](const uint8_t* p, int32_t piece) {
        for (int32_t i = 0; i < piece; ++i) {
            uint8_t code = deltaencode(running, p[i]);
            if (count % 2 == 0)
                out[count / 2] = code;
            else
                out[count / 2] = uint8_t(out[count / 2] | code << 4);
            if (++count > kPackBlockCodes) {
                if (!writeall(handle, out, kPackBlockBytes)) return false;
                out[0] = out[kPackBlockBytes];
                count = 1;
            }
        }
        return true;
    });
    if (o == Outcome::Done && count / 2 > 0 && !writeall(handle, out, count / 2)) o = Outcome::Failed;
    return o;
}

bool iswav(const std::string& path) {
    return path.size() >= 4 && equalnocase(std::string_view(path).substr(path.size() - 4), ".wav");
}

// The loop of a whole sample with its loop switch on, as an instrument chunk's first loop;
// libsndfile's loop end is the first frame after the loop.
void putloop(SNDFILE* sf, const SampleHeader& head) {
    if (!head.LoopSet() || head.LoopStart() < 0 || head.LoopEnd() < head.LoopStart()) return;
    SF_INSTRUMENT instrument;
    std::memset(&instrument, 0, sizeof instrument);
    instrument.basenote = 60;
    instrument.key_hi = instrument.velocity_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_FORWARD;
    instrument.loops[0].start = unsigned(head.LoopStart());
    instrument.loops[0].end = unsigned(head.LoopEnd()) + 1;
    sf_command(sf, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
}

// Unsigned 8-bit mono PCM at the sample's rate: the sample's bytes go in unchanged.
Outcome writewav(int handle, const SaveJob& job) {
    SndHandle h{handle};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    int32_t rate = SampleTable[job.sample].Header.Rate();
    info.samplerate = rate > 0 ? int(rate) : 1;  // a WAV has no rate of zero
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* sf = sndopen(h, SFM_WRITE, &info);
    if (!sf) {
        msgbox("File write error.");
        return Outcome::Failed;
    }
    if (!job.area) putloop(sf, SampleTable[job.sample].Header);
    Outcome o = eachpiece(job, "Saving: %s\n%i%% done", [&](const uint8_t* p, int32_t piece) {
        if (sf_write_raw(sf, p, piece) == piece) return true;
        msgbox("File write error.");
        return false;
    });
    sf_close(sf);  // writes the final chunk sizes
    if (h.failed && o == Outcome::Done) {
        msgbox("File write error.");
        o = Outcome::Failed;
    }
    return o;
}

// The overwrite question: false when the user keeps the existing file.
bool mayoverwrite(const std::string& path) {
    int probe = pc::dos_open(path, pc::OpenMode::Read);
    if (probe < 0) return true;
    pc::dos_close(probe);
    return askyesno("Overwrite existing file?") != 0;
}

bool insample(int s) { return s >= 0 && s < kSlots && SampleTable[s].Zoom != 0; }

}  // namespace

int writesamplefile(const SaveJob& job) {
    std::string temp;
    int handle = createtemp(job.path, &temp);
    if (handle < 0) return -2;

    Outcome o = Outcome::Done;
    bool wav = iswav(job.path);
    if (saveheader || wav)
        showprogress(job.area ? "Saving area: %s\n0%% done" : "Saving: %s\n0%% done", job.path.c_str());
    if (wav) {
        o = writewav(handle, job);
    } else {
        if (saveheader) {
            SampleHeader head = buildheader(job);
            if (!writeall(handle, head.bytes, kHeaderBytes)) o = Outcome::Failed;
        }
        if (o == Outcome::Done) o = job.packed ? writepacked(handle, job) : writeplain(handle, job);
    }
    if (pc::dos_close(handle) != 0 && o == Outcome::Done) {
        msgbox("File write error.");
        o = Outcome::Failed;
    }

    int result = job.sample;
    if (o == Outcome::Done && pc::dos_rename(temp, job.path) != 0) o = Outcome::Uncreatable;
    if (o != Outcome::Done) {
        pc::dos_delete(temp);
        result = o == Outcome::Unreachable ? -1 : o == Outcome::Uncreatable ? -2 : 0;
    }
    ListsDirty = 255;
    InfoDirty = 255;
    diskscan();  // the file may be new there
    closeprogress();
    return result;
}

int savesample(int s) {
    if (!insample(s)) return -1;
    const SampleSlot& slot = SampleTable[s];
    if (!mayoverwrite(slot.FileName)) return 0;
    return writesamplefile(SaveJob{s, slot.FileName, 0, slot.Size, false, savepacked != 0});
}

int savearea(int s, const char* path) {
    if (!insample(s)) return -1;
    const SampleSlot& slot = SampleTable[s];
    if (!mayoverwrite(path)) return 0;
    return writesamplefile(SaveJob{s, path, slot.AreaStart, slot.AreaEnd - slot.AreaStart + 1, true, false});
}
