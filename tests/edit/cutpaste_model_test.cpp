// CUT and PASTE, undone and redone, against a plain vector model: areas whose ends fall on
// chunk edges and between them, of whole chunks and not, one byte, the whole sample, across a
// group of spans, pasted twice and into another sample; on the swap file, in EMS and in memory.
// After every step each sample, the clipboard and each sample's chunk list are as they should
// be, and once the history is gone no chunk is left that no sample holds.
#include <map>

#include "edit/history.h"
#include "edit_fixture.h"
#include "model/app.h"
#include "model/commands.h"
#include "store/state.h"

namespace {

constexpr int32_t C = kChunkBytes;
constexpr int32_t kAtEnd = -2;  // a paste at the sample's Size

struct Op {
    enum Kind { Cut, Paste, Undo, Redo, Use } kind;
    int32_t a = 0, e = 0;  // Cut: the area; Paste: a the position; Use: a the sample (1 or 2)
};
Op cut(int32_t a, int32_t e) { return {Op::Cut, a, e}; }
Op paste(int32_t at) { return {Op::Paste, at}; }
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
};

class CutPasteModelTest : public EditTest, public ::testing::WithParamInterface<std::tuple<Script, Place>> {
protected:
    int ems_pages() const override { return std::get<1>(GetParam()) == Place::Ems ? kEmsPages : 0; }
    long long memory_bytes() const override { return std::get<1>(GetParam()) == Place::Memory ? 64 << 20 : 0; }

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
        for (const auto& [which, bytes] : m.states[m.at]) {
            const int s = slotof(which);
            EXPECT_EQ(store.SampleTable[s].Size, int32_t(bytes.size())) << "sample " << which;
            EXPECT_EQ(firstdiff(blockof(s), bytes), -1) << "sample " << which;
            expectchunks(s);
        }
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

    int first = -1, second = -1;

private:
    static constexpr int kEmsPages = 1024;
};

TEST_P(CutPasteModelTest, EveryStepGivesTheModelsBytes) {
    const Script& script = std::get<0>(GetParam());
    const Bytes one = noise(size_t(kBig), 3), two = noise(size_t(2 * C + 50), 4);
    first = load(one);
    second = sample(0);
    put(second, 0, two);
    store.SampleTable[second].Size = int32_t(two.size());
    smpview(second);
    Model m;
    m.states.push_back({{1, one}, {2, two}});
    int active = 1;
    for (const Op& op : script.ops) {
        const int s = slotof(active);
        SampleSlot& slot = store.SampleTable[s];
        std::map<int, Bytes> next = m.states[m.at];
        Bytes& bytes = next[active];
        bool changed = true;
        switch (op.kind) {
        case Op::Cut:
            slot.AreaStart = op.a;
            slot.AreaEnd = op.e;
            ASSERT_EQ(edit(kCmdCut), 0);
            m.clip.assign(bytes.begin() + op.a, bytes.begin() + op.e + 1);
            bytes.erase(bytes.begin() + op.a, bytes.begin() + op.e + 1);
            EXPECT_EQ(slot.Pos, op.a);
            break;
        case Op::Paste: {
            const int32_t at = op.a == kAtEnd ? slot.Size : op.a;
            ASSERT_LE(at, slot.Size);
            slot.Pos = at;
            ASSERT_EQ(edit(kCmdPaste), 0);
            bytes.insert(bytes.begin() + at, m.clip.begin(), m.clip.end());
            EXPECT_EQ(slot.AreaStart, at);
            EXPECT_EQ(slot.AreaEnd, at + int32_t(m.clip.size()) - 1);
            break;
        }
        case Op::Undo:
        case Op::Redo:
            EXPECT_EQ(historystep(op.kind == Op::Undo ? kCmdUndo : kCmdRedo), 1);
            m.at = op.kind == Op::Undo ? m.at - 1 : m.at + 1;
            changed = false;
            break;
        case Op::Use:
            active = op.a;
            app.WindowSample[app.ActiveWindow] = int16_t(slotof(active));
            changed = false;
            break;
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
        if (changed) {
            m.states.resize(++m.at);
            m.states.push_back(next);
        }
        expectlike(m, op.kind == Op::Cut     ? "cut"
                      : op.kind == Op::Paste ? "paste"
                      : op.kind == Op::Undo  ? "undo"
                      : op.kind == Op::Redo  ? "redo"
                                             : "use");
        if (HasFailure()) return;
    }
    historyclear();
    EXPECT_EQ(vmkeptbytes(), 0) << "chunks that no sample holds";
}

INSTANTIATE_TEST_SUITE_P(Scripts, CutPasteModelTest,
                         ::testing::Combine(::testing::ValuesIn(kScripts),
                                            ::testing::Values(Place::Swap, Place::Ems, Place::Memory)),
                         [](const auto& i) {
                             const Place p = std::get<1>(i.param);
                             return std::string(std::get<0>(i.param).name) + (p == Place::Ems      ? "Ems"
                                                                              : p == Place::Memory ? "Memory"
                                                                                                   : "Swap");
                         });

}  // namespace
