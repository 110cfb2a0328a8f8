// CUT, PASTE and the other edits (COPY, DUPLICATE, REMOVE AREA, PASTE ZERO, ZERO, MIX), undone
// and redone, against a plain vector model: areas whose ends fall on chunk edges and between
// them, of whole chunks and not, one byte, the whole sample, across a group of spans, pasted
// twice and into another sample; on the swap file, in EMS, in memory, and in memory whose free
// slots lie apart. After every step each sample, the clipboard and each sample's chunk list are
// as they should be, and once the history is gone no chunk is left that no sample holds.
#include <algorithm>
#include <map>
#include <string>

#include "edit/history.h"
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/config.h"
#include "store/state.h"

namespace {

constexpr int32_t C = kChunkBytes;
constexpr int32_t kAtEnd = -2;    // a paste at the sample's Size
constexpr int32_t kNearEnd = -3;  // a mix that starts this many bytes before the end, and runs past it
constexpr int32_t kNearEndBytes = 50;
// MIX's volumes in percent, uneven so that each side's share shows.
constexpr int16_t kMixPaste = 80, kMixOwn = 45;

struct Op {
    enum Kind { Cut, Copy, Remove, Duplicate, Zero, Paste, PasteZero, Mix, Undo, Redo, Use } kind;
    // Cut, Copy, Remove, Duplicate, Zero: the area; Paste, Mix: a the position; PasteZero: a the
    // position, e the bytes of silence; Use: a the sample (1 or 2)
    int32_t a = 0, e = 0;
};
Op cut(int32_t a, int32_t e) { return {Op::Cut, a, e}; }
Op copy(int32_t a, int32_t e) { return {Op::Copy, a, e}; }
Op remove(int32_t a, int32_t e) { return {Op::Remove, a, e}; }
Op duplicate(int32_t a, int32_t e) { return {Op::Duplicate, a, e}; }
Op zero(int32_t a, int32_t e) { return {Op::Zero, a, e}; }
Op paste(int32_t at) { return {Op::Paste, at}; }
Op pastezero(int32_t at, int32_t n) { return {Op::PasteZero, at, n}; }
Op mix(int32_t at) { return {Op::Mix, at}; }
Op use(int s) { return {Op::Use, s}; }
const Op kUndo{Op::Undo}, kRedo{Op::Redo};

struct Script {
    const char* name;
    std::vector<Op> ops;
};

const Script kScripts[] = {
    {"WholeChunksOnChunkEdges", {cut(2 * C, 5 * C - 1), paste(C), kUndo, kUndo, kRedo, kRedo, kUndo, paste(3 * C)}},
    {"WholeChunksOffTheEdges", {cut(C + 100, 3 * C + 99), paste(7), kUndo, kUndo, kRedo, kRedo}},
    {"OneByte", {cut(5, 5), paste(kAtEnd), paste(0), kUndo, kUndo, kUndo, kRedo, kRedo, kRedo}},
    {"WholeSample", {cut(0, kBig - 1), paste(0), paste(kAtEnd), kUndo, kUndo, kUndo, kRedo, kRedo, kRedo}},
    {"AcrossASpanGroup", {cut(10 * C + 5, 70 * C + 4), paste(13 * C), kUndo, kRedo, paste(3), kUndo, kUndo, kRedo}},
    {"ToTheEndThenTwiceAtTheStart", {cut(3 * C, kBig - 1), paste(0), paste(0), kUndo, kRedo, kUndo, kUndo, kUndo}},
    {"IntoAnotherSample", {cut(C, 3 * C - 1), use(2), paste(C + 1), paste(0), kUndo, kUndo, kRedo, use(1), kUndo}},
    {"ChunksAndMoreOffTheEdges",
     {cut(3 * C + 11, 70 * C + 100), paste(5), kUndo, kUndo, kRedo, kRedo, paste(kAtEnd), kUndo}},
    // The rest beyond the whole chunks is longer than the way from the area's start to its chunk's end.
    {"ChunksAndMoreNearAnEdge",
     {cut(2 * C - 10, 5 * C + 4989), paste(C - 100), kUndo, kRedo, paste(3), kUndo, kUndo, kUndo, kRedo}},
    // Two bytes short of whole chunks: the bytes after the area move just under a page.
    {"TwoShortOfAChunk", {cut(1, 2 * C - 2), paste(1), kUndo, kUndo, kRedo, kRedo}},
    {"NotWholeChunks", {cut(777, 2 * C + 781), paste(2 * C), kUndo, kRedo, paste(5 * C + 9), kUndo, kUndo, kRedo}},
    {"LeadingChunk", {cut(0, C - 1), paste(kAtEnd), kUndo, kRedo, cut(C, 2 * C - 1), paste(C), kUndo, kRedo}},
    // 123 bytes off leave whole chunks: pastes at the end then begin a chunk of their own.
    {"EndOnAChunkEdge", {cut(0, 122), paste(kAtEnd), kUndo, cut(C, 2 * C - 1), paste(kAtEnd), kUndo, kUndo, kRedo}},
    {"ShortSample", {use(2), cut(C, 2 * C - 1), paste(C + 50), paste(C), kUndo, kUndo, kRedo}},
    // The half but a byte at each end, copied and pasted at its own start, as the rows measured.
    {"CopyTheHalfOffTheEdges",
     {copy(1, kBig / 2 - 2), paste(1), kUndo, kRedo, copy(0, 10), paste(kAtEnd), kUndo, kUndo, kRedo}},
    {"CopyAcrossASpanGroupIntoAnotherSample",
     {copy(10 * C + 5, 70 * C + 4), use(2), paste(C - 1), paste(kAtEnd), kUndo, kUndo, kRedo}},
    {"RemoveOffTheEdges",
     {remove(1, kBig / 2 - 2), kUndo, kRedo, remove(C, 2 * C - 1), remove(5, 5), kUndo, kUndo, kUndo, kRedo}},
    {"RemoveTwoShortOfAChunkThenToTheEnd", {remove(3, 2 * C), remove(7 * C + 1, kBig), kUndo, kUndo, kRedo, kRedo}},
    {"DuplicateThenCut",
     {duplicate(3, 2 * C + 9), cut(5, 7), duplicate(0, kBig), cut(C, 3 * C), paste(1), kUndo, kUndo, kRedo}},
    {"PasteZeroOffTheEdges",
     {pastezero(5, 2 * C + 3), pastezero(kAtEnd, 7), pastezero(C, C), pastezero(0, 1), kUndo, kUndo, kRedo, kUndo,
      kUndo, kRedo}},
    {"PasteZeroOfManyChunks", {pastezero(C + 1, 40 * C - 2), pastezero(3, 3 * C), kUndo, kRedo, kUndo, kUndo, kRedo}},
    {"ZeroOffTheEdges",
     {zero(1, kBig / 2 - 2), kUndo, kRedo, zero(kBig / 2 + 5, kBig / 2 + C + 5), zero(kBig - 9, kBig + 100), kUndo,
      kUndo, kRedo}},
    {"MixOffTheEdges",
     {copy(7, kBig / 2 - 2), mix(1), kUndo, kRedo, copy(C, 3 * C + 5), mix(kNearEnd), mix(0), kUndo, kUndo, kRedo}},
    {"MixIntoAShortSample", {copy(C - 5, 4 * C), use(2), mix(3), mix(0), kUndo, kRedo, kUndo, kUndo}},
};

// Where the chunks lie: memory whose free slots lie apart gives each change's new chunks places
// apart, between chunks in use.
enum class Where { Swap, Ems, Memory, MemoryApart };

class CutPasteModelTest : public EditTest, public ::testing::WithParamInterface<std::tuple<Script, Where>> {
protected:
    Where where() const { return std::get<1>(GetParam()); }
    int ems_pages() const override { return where() == Where::Ems ? kEmsPages : 0; }
    long long memory_bytes() const override {
        return where() == Where::Memory || where() == Where::MemoryApart ? 64 << 20 : 0;
    }
    void SetUp() override {
        EditTest::SetUp();
        mixvolumes = {switches.mixvolpaste, switches.mixvolsample};
        switches.mixvolpaste = kMixPaste;
        switches.mixvolsample = kMixOwn;
    }
    void TearDown() override {
        switches.mixvolpaste = mixvolumes.first;
        switches.mixvolsample = mixvolumes.second;
        EditTest::TearDown();
    }

    // The model: each sample's bytes after every change kept (undo and redo walk them), and the
    // clipboard, which has no history.
    struct Model {
        std::vector<std::map<int, Bytes>> states;
        size_t at = 0;
        Bytes clip;
    };

    int slotof(int which) const { return which == 1 ? first : second; }
    // A sample's bytes read a block at a time: the byte-at-a-time reading is slow for samples
    // past a span group after every step.
    static Bytes blockof(int s) {
        Bytes b(size_t(store.SampleTable[s].Size));
        EXPECT_EQ(vmget(s, 0, b.data(), int32_t(b.size())), int32_t(b.size()));
        return b;
    }

    void expectlike(const Model& m, const char* when) {
        SCOPED_TRACE(when);
        for (const auto& [which, bytes] : m.states[m.at]) expectsample(slotof(which), bytes);
        EXPECT_EQ(firstdiff(blockof(kClipboard), m.clip), -1);
        expectchunks(kClipboard);
        // The clipboard's last chunk holds silence past its bytes, as a grown chunk does.
        const int32_t size = store.SampleTable[kClipboard].Size;
        if (size % C != 0) {
            EXPECT_EQ(byteat(kClipboard, size), 128);
        }
    }

    // The chunk list as a trimmed sample has it: as many as its bytes need, each linked to the
    // next and knowing its place.
    void expectchunks(int s) {
        const SampleSlot& slot = store.SampleTable[s];
        const size_t need = slot.Size > 0 ? size_t((slot.Size - 1) / C + 1) : 1;
        ASSERT_EQ(slot.Chunks.size(), need) << "sample " << s;
        EXPECT_EQ(slot.FChunk, slot.Chunks.front());
        EXPECT_EQ(chainlength(s), int(need));
        for (size_t k = 0; k < need; ++k) EXPECT_EQ(store.ChunkTable[size_t(slot.Chunks[k])].Index, int32_t(k));
    }

    // A sample's bytes and chunk list against the bytes it should hold.
    void expectsample(int s, const Bytes& bytes) {
        EXPECT_EQ(store.SampleTable[s].Size, int32_t(bytes.size())) << "sample " << s;
        EXPECT_EQ(firstdiff(blockof(s), bytes), -1) << "sample " << s;
        expectchunks(s);
    }

    // Every other free slot after the samples', a few dozen, with one in use between.
    void scatterfree() {
        std::vector<int> helpers;
        for (int i = 0; i < kScattered; ++i) helpers.push_back(sample(2 * C, 9));
        for (int h : helpers) smpclear(h);  // each keeps its first chunk
    }

    // MIX's bytes: the clipboard mixed in from at, but for what lies past the sample's end.
    static void mixed(Bytes& bytes, const Bytes& clip, int32_t at) {
        for (size_t i = 0; i < clip.size() && size_t(at) + i < bytes.size(); ++i) {
            uint8_t& x = bytes[size_t(at) + i];
            const int y = (x - 128) * kMixOwn / 100 + (clip[i] - 128) * kMixPaste / 100;
            x = uint8_t(std::clamp(y, -128, 127) + 128);
        }
    }

    int first = -1, second = -1;

private:
    static constexpr int kEmsPages = 1024;
    static constexpr int kScattered = 30;
    std::pair<int16_t, int16_t> mixvolumes;
};

const char* const kOpNames[] = {"cut",        "copy", "remove", "duplicate", "zero", "paste",
                                "paste zero", "mix",  "undo",   "redo",      "use"};

TEST_P(CutPasteModelTest, EveryStepGivesTheModelsBytes) {
    const Script& script = std::get<0>(GetParam());
    const Bytes one = noise(size_t(kBig), 3), two = noise(size_t(2 * C + 50), 4);
    first = load(one);
    second = sample(0);
    put(second, 0, two);
    store.SampleTable[second].Size = int32_t(two.size());
    smpview(second);
    if (where() == Where::MemoryApart) scatterfree();
    Model m;
    m.states.push_back({{1, one}, {2, two}});
    int active = 1, duplicates = 0;
    for (const Op& op : script.ops) {
        const int s = slotof(active);
        SampleSlot& slot = store.SampleTable[s];
        std::map<int, Bytes> next = m.states[m.at];
        Bytes& bytes = next[active];
        const int32_t size = int32_t(bytes.size());
        // The area's bytes, as they stand below Size (an op with no area has none).
        const bool area = op.kind < Op::Paste;
        const auto a = bytes.begin() + (area ? op.a : 0), e = bytes.begin() + (area ? std::min(op.e, size - 1) + 1 : 0);
        const int32_t at = op.a == kAtEnd ? size : op.a == kNearEnd ? size - kNearEndBytes : op.a;
        // An edit that only reads the sample makes no step.
        const bool changed = op.kind != Op::Copy && op.kind != Op::Duplicate && op.kind < Op::Undo;
        if (area) {
            slot.AreaStart = op.a;
            slot.AreaEnd = op.e;
        } else if (op.kind < Op::Undo) {
            ASSERT_LE(at, size);
            slot.Pos = at;
        }
        switch (op.kind) {
        case Op::Cut:
            ASSERT_EQ(edit(kCmdCut), 0);
            m.clip.assign(a, e);
            bytes.erase(a, e);
            EXPECT_EQ(slot.Pos, op.a);
            break;
        case Op::Copy:
            ASSERT_EQ(edit(kCmdCopy), 0);
            m.clip.assign(a, e);
            break;
        case Op::Remove:
            ASSERT_EQ(edit(kCmdRemoveArea, {}, {1}), 0);
            bytes.erase(a, e);
            EXPECT_EQ(slot.Pos, op.a);
            break;
        case Op::Duplicate: {
            const std::string name = "PART" + std::to_string(++duplicates);
            ASSERT_EQ(edit(kCmdDuplicate, {name}), 0);
            // The clipboard is emptied, the new sample holds the area.
            m.clip.clear();
            int made = -1;
            for (int k = 0; k < kSlots; ++k)
                if (store.SampleTable[k].Zoom != 0 && store.SampleTable[k].Name == name) made = k;
            ASSERT_GE(made, 0);
            expectsample(made, Bytes(a, e));
            break;
        }
        case Op::Zero:
            ASSERT_EQ(edit(kCmdZero, {}, {1}), 0);
            std::fill(a, e, uint8_t(128));
            break;
        case Op::Paste:
            ASSERT_EQ(edit(kCmdPaste), 0);
            bytes.insert(bytes.begin() + at, m.clip.begin(), m.clip.end());
            EXPECT_EQ(slot.AreaStart, at);
            EXPECT_EQ(slot.AreaEnd, at + int32_t(m.clip.size()) - 1);
            break;
        case Op::PasteZero:
            ASSERT_EQ(edit(kCmdPasteZero, {std::to_string(op.e)}, {1}), 0);
            bytes.insert(bytes.begin() + at, size_t(op.e), uint8_t(128));
            EXPECT_EQ(slot.AreaStart, at);
            EXPECT_EQ(slot.AreaEnd, at + op.e - 1);
            break;
        case Op::Mix:
            ASSERT_EQ(edit(kCmdMix), 0);
            mixed(bytes, m.clip, at);
            break;
        case Op::Undo:
        case Op::Redo:
            EXPECT_EQ(historystep(op.kind == Op::Undo ? kCmdUndo : kCmdRedo), 1);
            m.at = op.kind == Op::Undo ? m.at - 1 : m.at + 1;
            break;
        case Op::Use:
            active = op.a;
            app.WindowSample[app.ActiveWindow] = int16_t(slotof(active));
            break;
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
        if (changed) {
            m.states.resize(++m.at);
            m.states.push_back(next);
        }
        expectlike(m, (std::string(kOpNames[op.kind]) + " " + std::to_string(&op - script.ops.data())).c_str());
        if (HasFailure()) return;
    }
    historyclear();
    EXPECT_EQ(vmkeptbytes(), 0) << "chunks that no sample holds";
}

INSTANTIATE_TEST_SUITE_P(Scripts, CutPasteModelTest,
                         ::testing::Combine(::testing::ValuesIn(kScripts),
                                            ::testing::Values(Where::Swap, Where::Ems, Where::Memory,
                                                              Where::MemoryApart)),
                         [](const auto& i) {
                             const Where w = std::get<1>(i.param);
                             return std::string(std::get<0>(i.param).name) + (w == Where::Ems           ? "Ems"
                                                                              : w == Where::Memory      ? "Memory"
                                                                              : w == Where::MemoryApart ? "MemoryApart"
                                                                                                        : "Swap");
                         });

}  // namespace
