#include "files/iffpatch.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pc/dos.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr long kChunkHead = 8;  // an id and a big-endian length
constexpr long kFormHead = 12;  // "FORM", its length and the form's type
constexpr long kFormLengthAt = 4;
// More chunks than any sound file has: a walk stops there, so that a file made of tiny chunks
// costs no more than a few reads.
constexpr size_t kMostChunks = 1024;

// AIFF's COMM: numChannels, numSampleFrames, sampleSize, sampleRate; SSND: offset and blockSize
// before the data.
constexpr long kCommBytes = 18, kCommFramesAt = 2, kCommRateAt = 8, kSsndHead = 8;

// 8SVX's Voice8Header: oneShotHiSamples, repeatHiSamples, samplesPerHiCycle, samplesPerSec,
// ctOctave, sCompression, volume.
constexpr long kVhdrBytes = 20;
constexpr uint32_t kStereoChannels = 6;  // CHAN: left (2) and right (4)
constexpr int kVhdrOneShotAt = 0, kVhdrRepeatAt = 4, kVhdrRateAt = 12, kVhdrOctavesAt = 14, kVhdrCompressionAt = 15,
              kVhdrVolumeAt = 16;
constexpr uint8_t kNoCompression = 0;
constexpr uint32_t kUnityVolume = 0x10000;  // Fixed 1.0, full volume

// AIFF's instrument: the sustain loop plays forward between markers 1 and 2; the release loop
// is off.
constexpr uint16_t kStartMarker = 1, kEndMarker = 2;
constexpr uint16_t kNoLooping = 0, kForwardLooping = 1;
constexpr uint8_t kBaseNote = 60, kLowNote = 0, kHighNote = 127, kLowVelocity = 1, kHighVelocity = 127;

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
void set32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v >> 16));
    put16(b, uint16_t(v));
}
void putid(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }
// A count byte and the text, padded to an even length.
void putpstring(Bytes& b, const char* text) {
    size_t n = std::strlen(text);
    b.push_back(uint8_t(n));
    b.insert(b.end(), text, text + n);
    if ((n + 1) % 2) b.push_back(0);
}

bool readat(int handle, long at, void* bytes, long count) {
    return pc::dos_seek(handle, at, SEEK_SET) == at && pc::dos_read(handle, bytes, unsigned(count)) == count;
}
bool writeat(int handle, long at, const void* bytes, long count) {
    return pc::dos_seek(handle, at, SEEK_SET) == at && pc::dos_write(handle, bytes, unsigned(count)) == count;
}

struct Chunk {
    char id[4] = {};
    long data = 0;  // where its data starts
    uint32_t size = 0;
};

// The chunks of the file's FORM, as far as the file holds them.
struct Form {
    std::string type;
    bool cut = false;  // walked only in part: the last chunk's size is what the file holds of it
    std::vector<Chunk> chunks;
    long end = kFormHead;  // after the last chunk and its pad byte

    const Chunk* find(const char* id) const {
        for (const Chunk& c : chunks)
            if (std::memcmp(c.id, id, 4) == 0) return &c;
        return nullptr;
    }
};

Form readform(int handle) {
    Form form;
    uint8_t head[kFormHead];
    long length = pc::dos_length(handle);
    if (!readat(handle, 0, head, kFormHead) || std::memcmp(head, "FORM", 4) != 0) return form;
    long limit = std::min<long>(length, kChunkHead + long(get32(head + kFormLengthAt)));
    form.type.assign(reinterpret_cast<const char*>(head) + 8, 4);
    for (long at = kFormHead; at + kChunkHead <= limit;) {
        uint8_t h[kChunkHead];
        if (!readat(handle, at, h, kChunkHead)) break;
        Chunk c;
        std::memcpy(c.id, h, 4);
        c.data = at + kChunkHead;
        c.size = get32(h + 4);
        form.cut = c.size > uint32_t(limit - c.data);
        if (form.cut) c.size = uint32_t(limit - c.data);
        form.chunks.push_back(c);
        if (form.cut) break;
        at = c.data + long(c.size) + long(c.size & 1);
        form.end = at;
        form.cut = form.chunks.size() == kMostChunks;
        if (form.cut) break;
    }
    return form;
}

Bytes markchunk(const FileLoop& loop) {
    Bytes body;
    put16(body, 2);
    // Markers lie between frames: before the loop's first byte and after its last.
    put16(body, kStartMarker);
    put32(body, uint32_t(loop.first));
    putpstring(body, "loop start");
    put16(body, kEndMarker);
    put32(body, uint32_t(loop.last) + 1);
    putpstring(body, "loop end");
    Bytes chunk;
    putid(chunk, "MARK");
    put32(chunk, uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes instchunk() {
    Bytes chunk;
    putid(chunk, "INST");
    put32(chunk, 20);
    for (uint8_t b : {kBaseNote, uint8_t(0), kLowNote, kHighNote, kLowVelocity, kHighVelocity}) chunk.push_back(b);
    put16(chunk, 0);  // gain in dB
    for (uint16_t v : {kForwardLooping, kStartMarker, kEndMarker, kNoLooping, uint16_t(0), uint16_t(0)})
        put16(chunk, v);
    return chunk;
}

// Writes tail after the form's last chunk, and the pad byte that chunk lacks, if any.
bool append(int handle, const Form& form, Bytes tail) {
    if (form.cut) return false;
    long at = form.end;
    if (pc::dos_length(handle) < at) {
        tail.insert(tail.begin(), 0);
        --at;
    }
    if (tail.empty()) return true;
    uint8_t length[4];
    set32(length, uint32_t(at + long(tail.size()) - kChunkHead));
    return writeat(handle, at, tail.data(), long(tail.size())) && writeat(handle, kFormLengthAt, length, 4);
}

bool completeaiff(int handle, const FileLoop& loop, int32_t frames) {
    const Form form = readform(handle);
    const Chunk *comm = form.find("COMM"), *ssnd = form.find("SSND");
    if (!comm || comm->size < kCommBytes || !ssnd || ssnd->size < kSsndHead) return false;
    uint8_t count[4], length[4];
    set32(count, uint32_t(frames));
    set32(length, uint32_t(kSsndHead + frames));
    if (!writeat(handle, comm->data + kCommFramesAt, count, 4) || !writeat(handle, ssnd->data - 4, length, 4))
        return false;
    Bytes tail;
    if (loop.set() && !form.find("MARK") && !form.find("INST"))
        for (const Bytes& chunk : {markchunk(loop), instchunk()}) tail.insert(tail.end(), chunk.begin(), chunk.end());
    return append(handle, form, tail);
}

bool completesvx(int handle, const FileLoop& loop, int32_t frames) {
    const Form form = readform(handle);
    const Chunk* vhdr = form.find("VHDR");
    uint8_t v[kVhdrBytes];
    if (!vhdr || vhdr->size < kVhdrBytes || !readat(handle, vhdr->data, v, kVhdrBytes)) return false;
    // A loop that ends before the sample does keeps the rest in the body after it.
    set32(v + kVhdrOneShotAt, uint32_t(loop.set() ? loop.first : frames));
    set32(v + kVhdrRepeatAt, uint32_t(loop.set() ? loop.last - loop.first + 1 : 0));
    set32(v + kVhdrVolumeAt, kUnityVolume);
    return writeat(handle, vhdr->data, v, kVhdrBytes) && append(handle, form, {});
}

}  // namespace

bool completeiff(int handle, int type, const FileLoop& loop, int32_t frames) {
    switch (type) {
    case SF_FORMAT_AIFF: return completeaiff(handle, loop, frames);
    case SF_FORMAT_SVX: return completesvx(handle, loop, frames);
    default: return true;
    }
}

SvxFile readsvx(int handle) {
    const Form form = readform(handle);
    const Chunk *vhdr = form.find("VHDR"), *body = form.find("BODY");
    uint8_t v[kVhdrBytes];
    SvxFile svx;
    if (form.type != "8SVX" || !vhdr || !body || vhdr->size < kVhdrBytes ||
        !readat(handle, vhdr->data, v, kVhdrBytes) || v[kVhdrCompressionAt] != kNoCompression)
        return svx;
    svx.plain = true;
    svx.body = body->data;
    svx.frames = body->size;
    const Chunk* chan = form.find("CHAN");
    uint8_t c[4], declared[4];
    if (chan && chan->size >= 4 && readat(handle, chan->data, c, 4) && get32(c) == kStereoChannels &&
        readat(handle, body->data - 4, declared, 4)) {
        const int64_t half = get32(declared) / 2;
        svx.stereo = true;
        svx.right = long(body->data + half);
        svx.frames = std::max<int64_t>(0, std::min<int64_t>(half, int64_t(body->size) - half));
    }
    svx.rate = uint16_t(v[kVhdrRateAt] << 8 | v[kVhdrRateAt + 1]);
    int64_t oneshot = get32(v + kVhdrOneShotAt), repeat = get32(v + kVhdrRepeatAt);
    // An instrument of several octaves holds each at twice the length of the one before, the
    // highest first: that one is the sound at the file's rate, and the header's parts are its.
    if (v[kVhdrOctavesAt] > 1 && oneshot + repeat > 0) svx.frames = std::min(svx.frames, oneshot + repeat);
    if (repeat > 0 && oneshot + repeat - 1 <= INT32_MAX) svx.loop = {int32_t(oneshot), int32_t(oneshot + repeat - 1)};
    return svx;
}

long aiffrateat(int handle) {
    const Form form = readform(handle);
    const Chunk* comm = form.find("COMM");
    if ((form.type != "AIFF" && form.type != "AIFC") || !comm || comm->size < kCommBytes) return -1;
    return comm->data + kCommRateAt;
}
