// The two sample file writers: a whole sample (plain or packed, with or without header) and a
// marked area (always plain); to a path with a sound file's ending (files/soundformats.h),
// either as that 8-bit mono sound file. Both reach the file through files/savefile.h, so a
// failed save never costs the old file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/diskbox.h"
#include "files/header.h"
#include "files/iffpatch.h"
#include "files/packcode.h"
#include "files/rates.h"
#include "files/samplefiles.h"
#include "files/savefile.h"
#include "files/sndio.h"
#include "files/soundformats.h"
#include "files/soundshape.h"
#include "files/transfer.h"
#include "files/writer.h"
#include "model/app.h"
#include "model/config.h"
#include "model/dialogs.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

bool writeall(int handle, const void* bytes, long count) {
    if (pc::dos_write(handle, bytes, unsigned(count)) == count) return true;
    msgbox("File write error.");
    return false;
}

SampleHeader buildheader(const SaveJob& job) {
    SampleHeader h = store.SampleTable[job.sample].Header;
    h.bytes[kHeaderMarkAt] = kHeaderMark;
    std::strncpy(reinterpret_cast<char*>(h.bytes + kHeaderNameAt), job.shown.c_str(), kHeaderNameBytes);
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

// A saved file's pages on their way to the disk as the save goes. Each block written starts on
// its way at once, so that the sync before the rename finds little left to wait for; the
// pages written back a window ago leave the page cache, whose pages the next blocks then
// reuse. A large file's save so takes no more fresh memory than the window (on a virtual
// machine whose host takes back free memory, fresh memory costs several times the copy into
// it), and leaves the other files' pages cached.
class Writeback {
public:
    explicit Writeback(int handle) : handle_(handle), dropped_(::lseek(handle, 0, SEEK_CUR)) {}
    // The file has been given another block.
    void written() {
        const off_t end = ::lseek(handle_, 0, SEEK_CUR);
        ::sync_file_range(handle_, dropped_, 0, SYNC_FILE_RANGE_WRITE);
        if (end - dropped_ <= kWindow) return;
        const off_t upto = end - kWindow;
        ::sync_file_range(handle_, dropped_, upto - dropped_,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        ::posix_fadvise(handle_, dropped_, upto - dropped_, POSIX_FADV_DONTNEED);
        dropped_ = upto;
    }

private:
    static constexpr off_t kWindow = off_t(32) << 20;
    int handle_;
    off_t dropped_;  // the pages before this have left the cache
};

// Walks the job's bytes a block at a time through the store, showing progress; each run of
// them goes where it lies to put, which returns false to stop, on its way to the file open as
// handle.
Saved eachblock(int handle, const SaveJob& job, const char* progress, const BlockTaker& put) {
    Transfer t{job.sample, job.start, job.length, progress, job.shown.c_str()};
    Writeback writeback(handle);
    bool written = true;
    const BlockTaker take = [&](const uint8_t* p, int32_t count) { return written = put(p, count); };
    for (int32_t position = 0; position < job.length;) {
        const int32_t piece = std::min(kTransferBytes, job.length - position);
        const int32_t handed = transfereach(t, position, piece, take);
        if (!written) return Saved::NotWritten;
        if (handed < piece) return Saved::Unreachable;
        writeback.written();
        position += piece;
    }
    return Saved::Written;
}

// The bytes go from the store to the file with one copy.
Saved writeplain(int handle, const SaveJob& job) {
    Transfer t{job.sample, job.start, job.length, "Saving: %s\n%i%% done", job.shown.c_str()};
    Writeback writeback(handle);
    for (int32_t position = 0; position < job.length;) {
        const int32_t piece = std::min(kTransferBytes, job.length - position);
        const int32_t moved = transferwrite(t, position, handle, piece);
        if (moved < 0) {
            msgbox("File write error.");
            return Saved::NotWritten;
        }
        if (moved < piece) return Saved::Unreachable;
        writeback.written();
        position += piece;
    }
    return Saved::Written;
}

// Two codes a byte, low nibble first, written 8192 bytes at a time; a last odd code is not
// written.
Saved writepacked(int handle, const SaveJob& job) {
    PackBuffer buffer;
    if (!buffer.data()) {
        msgbox("Out of memory!");
        return Saved::NotWritten;
    }
    uint8_t* out = buffer.data();
    int16_t running = kPackStart;
    int count = 0;  // the codes in the buffer
    Saved o = eachblock(handle, job, "Saving packed: %s\n%i%% done", [&](const uint8_t* p, int32_t piece) {
        for (int32_t i = 0; i < piece;) {
            if (count == kPackBlockCodes) {
                if (!writeall(handle, out, kPackBlockBytes)) return false;
                count = 0;
            }
            // The store hands over whole chunks but at the sample's end, so a run starts on a
            // whole byte.
            const int32_t n = std::min(piece - i, kPackBlockCodes - count);
            packcodes(p + i, n, out + count / 2, running);
            i += n;
            count += n;
        }
        return true;
    });
    if (o == Saved::Written && count / 2 > 0 && !writeall(handle, out, count / 2)) o = Saved::NotWritten;
    return o;
}

// The loop a sound file keeps: a whole sample's, with its loop switch on and both points in it.
FileLoop saveloop(const SaveJob& job) {
    const SampleHeader& head = store.SampleTable[job.sample].Header;
    if (job.area || !head.LoopSet() || head.LoopStart() < 0 || head.LoopEnd() < head.LoopStart() ||
        head.LoopEnd() >= job.length)
        return {};
    return {head.LoopStart(), head.LoopEnd()};
}

// The loop as an instrument chunk's first loop, where libsndfile writes one (WAV); libsndfile's
// loop end is the first frame after the loop.
void putloop(SNDFILE* sf, const FileLoop& loop) {
    if (!loop.set()) return;
    SF_INSTRUMENT instrument;
    std::memset(&instrument, 0, sizeof instrument);
    instrument.basenote = 60;
    instrument.key_hi = instrument.velocity_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0].mode = SF_LOOP_FORWARD;
    instrument.loops[0].start = unsigned(loop.first);
    instrument.loops[0].end = unsigned(loop.last) + 1;
    sf_command(sf, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
}

// 8-bit mono in the format at the sample's rate. The bytes go to libsndfile as 16-bit values
// whose high byte is the signed sample, which every 8-bit encoding takes back exactly.
Saved writesound(int handle, const SaveJob& job, const SoundFormat& format) {
    constexpr int kToShort = 8;
    SndHandle h{handle};
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    int32_t rate = store.SampleTable[job.sample].Header.Rate();
    info.samplerate = rate > 0 ? int(rate) : 1;  // plain bytes hold no rate; libsndfile wants one
    info.channels = 1;
    info.format = format.format;
    SndFile file = sndopen(h, SFM_WRITE, &info);
    SNDFILE* sf = file.get();
    if (!sf) {
        msgbox("File write error.");
        return Saved::NotWritten;
    }
    const FileLoop loop = saveloop(job);
    putloop(sf, loop);
    // Uncompressed 8-bit data takes the bytes as they are (signed ones with the top bit turned
    // over) in place of values to convert back.
    const int subtype = format.format & SF_FORMAT_SUBMASK;
    const bool compressed = (format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC;
    const bool raw = !compressed && (subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8);
    const bool flip = subtype == SF_FORMAT_PCM_S8;
    std::vector<short> values;
    std::vector<uint8_t> flipped;
    Saved o = eachblock(handle, job, "Saving: %s\n%i%% done", [&](const uint8_t* p, int32_t piece) {
        bool written;
        if (raw && flip) {
            flipped.resize(size_t(piece));
            uint8_t* const to = flipped.data();  // not the vector's own, which the bytes could alias
            for (int32_t i = 0; i < piece; ++i) to[i] = uint8_t(p[i] ^ kSilence);
            written = sf_write_raw(sf, to, piece) == piece;
        } else if (raw) {
            written = sf_write_raw(sf, p, piece) == piece;
        } else {
            values.resize(size_t(piece));
            for (int32_t i = 0; i < piece; ++i) values[size_t(i)] = short((p[i] - kSilence) * (1 << kToShort));
            written = sf_write_short(sf, values.data(), piece) == piece;
        }
        if (!written) msgbox("File write error.");
        return written;
    });
    file.reset();  // writes the final chunk sizes
    // What libsndfile leaves out of AIFF and 8SVX (the loop) or gets wrong goes into the finished file.
    bool complete = o == Saved::Written && !h.failed &&
                    completeiff(handle, format.format & SF_FORMAT_TYPEMASK, loop, job.length);
    if (!complete && o == Saved::Written) {
        msgbox("File write error.");
        o = Saved::NotWritten;
    }
    return o;
}

// The overwrite question, naming what a richer sound file loses, and the loop where the format
// keeps none: false when the user keeps the existing file. A device, FIFO, socket or directory
// is never written over.
bool mayoverwrite(const SaveJob& job, const FileLoop& loop) {
    const std::string& path = job.path;
    pc::FileFacts facts = pc::dos_facts(path);
    if (facts.kind == pc::FileKind::Missing) return true;
    if (facts.kind == pc::FileKind::Loop) {
        saylinkloop(job.shown);
        return false;
    }
    if (facts.kind != pc::FileKind::Regular) {
        msgbox("Not a regular file: %s", job.shown.c_str());
        return false;
    }
    const SoundFormat* format = soundformat(path);
    std::string shape = soundshape(path);
    std::string name = path.substr(path.rfind('/') + 1);
    std::string lost;
    if (format && loop.set() && !format->loop)
        lost = std::string("\nThe loop is not kept: ") + format->name + " has no place for one.";
    if (!shape.empty())
        return askyesno("Overwrite existing file?\n%s holds %s; it will be written as 8-bit mono.%s", name.c_str(),
                        shape.c_str(), lost.c_str()) != 0;
    // A WAV, saved long before the other formats, keeps its plain question.
    if (format && (format->format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV)
        return askyesno("Overwrite existing file?\n(%s will be written as 8-bit %s.)%s", name.c_str(), format->name,
                        lost.c_str()) != 0;
    return askyesno("Overwrite existing file?") != 0;
}

// Whether the file path names holds the rate of sample s; else says so.
bool holdsrate(int s, const std::string& path) {
    const SoundFormat* format = soundformat(path);
    return !format || rateheld(*format, store.SampleTable[s].Header.Rate());
}

bool insample(int s) { return s >= 0 && s < kSlots && store.SampleTable[s].Zoom != 0; }

}  // namespace

Saved writesamplefile(const SaveJob& job) {
    SaveFile file;
    SaveStart start = savestart(job.path, &file);
    if (start == SaveStart::NoRoom) return Saved::NotWritten;
    if (start != SaveStart::Ready) return Saved::Uncreatable;
    int handle = file.handle;

    Saved o = Saved::Written;
    const SoundFormat* sound = soundformat(job.path);
    if (switches.saveheader || sound)
        showprogress(job.area ? "Saving area: %s\n0%% done" : "Saving: %s\n0%% done", job.shown.c_str());
    if (sound) {
        o = writesound(handle, job, *sound);
    } else {
        if (switches.saveheader) {
            SampleHeader head = buildheader(job);
            if (!writeall(handle, head.bytes, kHeaderBytes)) o = Saved::NotWritten;
        }
        if (o == Saved::Written) o = job.packed ? writepacked(handle, job) : writeplain(handle, job);
    }
    SaveEnd end = o == Saved::Written ? savefinish(file) : SaveEnd::Done;
    if (end == SaveEnd::WriteFailed) {
        msgbox("File write error.");
        o = Saved::NotWritten;
    }
    if (end == SaveEnd::Unrenamed) o = Saved::Uncreatable;

    requestlists(kListsAll);
    requestinfo(kInfoAll);
    diskscan();  // the file may be new there
    closeprogress();
    return o;
}

Saved savesample(int s) {
    if (!insample(s)) return Saved::Unreachable;
    const SampleSlot& slot = store.SampleTable[s];
    // The file the sample came from or was saved to, whatever folder is current now.
    SaveJob job{s, slot.Path, slot.FileName, 0, slot.Size, false, switches.savepacked != 0};
    if (!holdsrate(s, job.path) || !mayoverwrite(job, saveloop(job))) return Saved::NotWritten;
    return writesamplefile(job);
}

Saved savearea(int s, const char* path) {
    if (!insample(s)) return Saved::Unreachable;
    const SampleSlot& slot = store.SampleTable[s];
    const SaveJob job{s, path, path, slot.AreaStart, slot.AreaEnd - slot.AreaStart + 1, true, false};
    if (!holdsrate(s, path) || !mayoverwrite(job, FileLoop{})) return Saved::NotWritten;
    return writesamplefile(job);
}
