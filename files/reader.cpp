// The sample file reader: any of the three shapes, or a sound file, into a new sample slot.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/audioreader.h"
#include "files/diskbox.h"
#include "files/header.h"
#include "files/packcode.h"
#include "files/rates.h"
#include "files/samplefiles.h"
#include "files/transfer.h"
#include "gfx/debugtrace.h"
#include "model/app.h"
#include "model/dialogs.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

// The file is the sample's identity: a file of the same name in another folder is another sample.
bool inmemory(const char* path) {
    for (int s = 0; s < kSlots; ++s)
        if (smpisfile(s, path)) return true;
    return false;
}

bool hasheader(const uint8_t* b, long got) {
    return got == kHeaderBytes && b[kHeaderMarkAt] == kHeaderMark &&
           std::memcmp(b + kHeaderMagicAt, kHeaderMagic, 4) == 0;
}

// Plain data into the sample from the file's position on. False when the store ran out.
bool readplain(int handle, int s, const char* path, int64_t length, int32_t* size) {
    Transfer t{s, 0, length, "Loading: %s\n%i%% done", path};
    const long start = pc::dos_seek(handle, 0, 1);
    int64_t position = 0;
    bool complete = true;
    while (position < length) {
        const int32_t want = int32_t(std::min<int64_t>(kTransferBytes, length - position));
        const int32_t stored = transferread(t, position, handle, want);
        if (stored > 0) position += stored;
        if (stored == want) continue;
        // Short: the file ended (or failed), else the store ran out with the file going on.
        complete = stored < 0 || pc::dos_length(handle) <= start + position;
        break;
    }
    *size = int32_t(position);
    return complete;
}

// Packed data: two samples per file byte, low nibble first, decoded straight into the sample's
// bytes. False when the store ran out.
bool readpacked(int handle, int s, const char* path, int64_t length, int32_t* size) {
    *size = 0;
    PackBuffer buffer;
    if (!buffer.data()) {
        msgbox("Out of memory!");
        return true;
    }
    int64_t samples = 2 * length;
    Transfer t{s, 0, samples, "Loading packed: %s\n%i%% done", path};
    int16_t running = kPackStart;
    int code = kPackBlockCodes;  // the buffer starts used up
    const BlockFiller decode = [&](uint8_t* to, int32_t count) {
        for (int32_t i = 0; i < count;) {
            if (code == kPackBlockCodes) {
                long got = pc::dos_read(handle, buffer.data(), kPackBlockBytes);
                // A file that shrank under us decodes as steps of zero, not as stale bytes.
                std::memset(buffer.data() + (got > 0 ? got : 0), 0, size_t(kPackBlockBytes - (got > 0 ? got : 0)));
                code = 0;
            }
            const int32_t n = std::min(count - i, kPackBlockCodes - code);
            unpackcodes(buffer.data(), code, n, to + i, running);
            i += n;
            code += n;
        }
        return count;
    };
    int64_t position = 0;
    bool complete = true;
    while (position < samples) {
        int32_t piece = int32_t(std::min<int64_t>(kTransferBytes, samples - position));
        int32_t stored = transferfill(t, position, piece, decode);
        position += stored;
        if (stored < piece) {
            complete = false;
            break;
        }
    }
    *size = int32_t(position);
    return complete;
}

// Fills sample s from the file: a sample file with its header, a sound file libsndfile knows,
// or plain data. The messages give the file as name, whose ending names its format. False when
// the store ran out.
bool readdata(int handle, int s, const char* name, int64_t filelength) {
    SampleSlot& slot = store.SampleTable[s];
    uint8_t head[kHeaderBytes];
    long got = pc::dos_read(handle, head, kHeaderBytes);
    if (!hasheader(head, got)) {
        smpsetheader(s, store.SampleTable[kNoSample].Header);
        AudioLoad audio = loadaudio(handle, s, name);
        if (audio != AudioLoad::NotAudio) return audio == AudioLoad::Complete;
        pc::dos_seek(handle, 0, SEEK_SET);
        return readplain(handle, s, name, filelength, &slot.Size);
    }
    std::memcpy(slot.Header.bytes, head, kHeaderBytes);
    slot.Header.setRate(readrate(slot.Header.Rate(), name));
    int64_t start = int64_t(head[kHeaderLengthAt] | head[kHeaderLengthAt + 1] << 8) * 16;
    int64_t length = filelength > start ? filelength - start : 0;
    pc::dos_seek(handle, long(start), SEEK_SET);
    if (slot.Header.Packing() == kPlain) return readplain(handle, s, name, length, &slot.Size);
    if (slot.Header.Packing() == kPacked) return readpacked(handle, s, name, length, &slot.Size);
    smpsetsize(s, 0);
    return true;
}

}  // namespace

std::optional<Load> readrefusal(const char* path) {
    switch (pc::dos_facts(path).kind) {
    case pc::FileKind::Missing:
    case pc::FileKind::Loop: return Load::NotFound;
    case pc::FileKind::Directory: return Load::Directory;
    case pc::FileKind::Other: return Load::NotRegular;
    case pc::FileKind::Regular: break;
    }
    if (isswapfile(path)) return Load::SwapFile;
    return std::nullopt;
}

LoadResult loadsample(const char* path) { return loadsample(path, path); }

LoadResult loadsample(const char* path, const char* shown) {
    // An empty name (Esc at the prompt) names no file, though the clipboard's FileName is empty too.
    if (!*path) return {Load::NotFound};
    if (inmemory(path)) return {Load::InMemory};
    if (std::optional<Load> refused = readrefusal(path)) return {*refused};
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    if (handle < 0) return {Load::NotFound};
    debugtrace("INIT ");
    int s = smpnew();
    debugtrace(".OK. ");
    if (s < 0) {
        pc::dos_close(handle);
        return {Load::NoSlot};
    }
    SampleSlot& slot = store.SampleTable[s];
    selectmemory(int16_t(s));
    smpunmark(s);
    int64_t filelength = pc::dos_seek(handle, 0, SEEK_END);
    if (filelength < 0) filelength = 0;
    pc::dos_seek(handle, 0, SEEK_SET);
    smpsetname(s, smploadname(path));
    smpsetfile(s, shown, path);

    bool complete = readdata(handle, s, shown, filelength);
    slot.Header.clampLoop(slot.Size);

    pc::dos_close(handle);
    vmfreespace();
    smpview(s);
    requestlists(kListsAll);
    requestinfo(kInfoAll);
    diskscan();  // the file may be new there
    closeprogress();
    return {complete ? Load::Loaded : Load::Partial, int16_t(s)};
}
