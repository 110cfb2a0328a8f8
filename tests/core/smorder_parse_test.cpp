// The parser, the order-file reader and the prompts: the SM order list built from a text.
#include <sys/stat.h>

#include "model/commands.h"
#include "model/smlist.h"
#include "pc/ems.h"
#include "smorder_fixture.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Pauses take the whole 32-bit count (they once kept the low 16 bits: ?70000 paused 4464).
TEST_F(SmOrderTest, PauseLengths) {
    struct {
        const char* token;
        int pause;
    } cases[] = {
        {"?2000", 2000}, {"?abc", 0},       {"?", 0},          {"?12x", 12},
        {"?+7", 7},      {"?70000", 70000}, {"?40000", 40000}, {"?2147483647", 2147483647},
        {"?-0", 0},
    };
    for (const auto& c : cases) {
        parse(c.token);
        EXPECT_EQ(list(), (Entries{{kSmPause, c.pause}})) << c.token;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// A pause that cannot be counted is refused, never played as some other length: the string
// ends before it, as at a name that cannot be loaded.
TEST_F(SmOrderTest, APauseOutOfRangeEndsTheStringWithAMessage) {
    named("KICK", kick);
    for (const char* pause : {"?-5", "?2147483648", "?4294967296", "?99999999999999999999"}) {
        dialogs.reset();
        parse(std::string("KICK ") + pause + " KICK");
        EXPECT_EQ(list(), (Entries{{1, 0}})) << pause;
        ASSERT_EQ(dialogs.messages.size(), 1u) << pause;
        EXPECT_EQ(dialogs.messages[0],
                  std::string("Pause length out of range: ") + pause + "\n(0 to 2147483647 bytes)");
    }
}

// Tokens find samples ignoring case; where names differ only in case, as files may, the one
// spelt as typed comes first.
TEST_F(SmOrderTest, NamesMatchIgnoringCaseTheSameSpellingFirst) {
    int kickslot = named("KICK", kick);
    int snareslot = named("SNARE", snare);
    int dotted = named("SN-1.SMP", snare);
    int lower = named("snare", kick);
    struct {
        const char* token;
        int slot;
    } cases[] = {{"KICK", kickslot},   {"kick", kickslot}, {"Kick", kickslot},  {"sn-1.smp", dotted},
                 {"SNARE", snareslot}, {"snare", lower},   {"Snare", snareslot}};
    for (const auto& c : cases) {
        parse(c.token);
        EXPECT_EQ(list(), (Entries{{c.slot, 0}})) << c.token;
    }
    parse("kick ?2000 Snare *");
    EXPECT_EQ(list(), (Entries{{kickslot, 0}, {kSmPause, 2000}, {snareslot, 0}, {kSmRestart, 0}}));
    EXPECT_TRUE(dialogs.messages.empty());
    // Nothing was loaded: only the four samples and the clipboard are in memory.
    EXPECT_EQ(store.SampleTable[5].Zoom, 0);
    EXPECT_EQ(smfind("KICK "), -1);
    EXPECT_EQ(smfind("<clipboard>"), 0);
}

TEST_F(SmOrderTest, RestartSignAnywhereButFirst) {
    named("KICK", kick);
    parse("KICK *x ?5 *");
    EXPECT_EQ(list(), (Entries{{1, 0}, {kSmRestart, 0}, {kSmPause, 5}, {kSmRestart, 0}}));
    EXPECT_TRUE(dialogs.messages.empty());
    for (const char* text : {"*", "*KICK", "* KICK"}) {
        parse(text);
        EXPECT_EQ(sm.SmCount, 0) << text;
    }
    EXPECT_EQ(dialogs.messages.size(), 3u);
}

TEST_F(SmOrderTest, AFailedLoadKeepsTheEntriesBeforeIt) {
    named("KICK", kick);
    struct {
        const char* text;
        const char* message;
        int count;
    } cases[] = {
        {"", "File not found: ", 0},
        {" KICK", "File not found: ", 0},
        {"KICK ", "File not found: ", 1},
        {"KICK ?9 nothing.smp KICK", "File not found: nothing.smp", 2},
    };
    for (const auto& c : cases) {
        dialogs.reset();
        parse(c.text);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(sm.SmCount, c.count) << c.text;
        EXPECT_STREQ(sm.SmText, c.text);  // the separators are back
    }
}

TEST_F(SmOrderTest, APartlyLoadedSampleIsMarkedAndEndsTheParse) {
    // A store of three EMS pages and no disk: the clipboard's and two more.
    vmdone();
    pc::ems_reset(3);
    ASSERT_EQ(vminit(true), VmStart::Ready);
    for (SampleSlot& slot : store.SampleTable) slot.Zoom = 0;
    ASSERT_TRUE(smpclip());
    pc::dos_set_free_bytes(0);
    file("big", ramp(40 * 16384, 1, 100));
    parse("big ?5");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Sample not completetely loaded (not enough memory): big"});
    EXPECT_EQ(sm.SmCount, 0);
    int s = smfind("big");
    ASSERT_GT(s, 0);
    EXPECT_TRUE(store.SampleTable[s].Marked & 0x80);
}

TEST_F(SmOrderTest, APathGivenAgainUsesTheSampleItLoaded) {
    ASSERT_EQ(mkdir((m.home.path() + "/drums").c_str(), 0755), 0);
    file("drums/hat", ramp(500, 1, 50));
    parse("drums/hat drums/hat");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(list(), (Entries{{1, 0}, {1, 0}}));
    EXPECT_EQ(store.SampleTable[1].Name, "hat");
    parse("drums/hat hat");
    EXPECT_EQ(list(), (Entries{{1, 0}, {1, 0}}));
    EXPECT_EQ(store.SampleTable[2].Zoom, 0);
}

TEST_F(SmOrderTest, MoreThan256TokensKeepTheFirst256) {
    named("KICK", kick);
    std::string text;
    for (int i = 0; i < 300; ++i) text += i ? " ?" + std::to_string(i % 10) : "KICK";
    parse(text);
    ASSERT_EQ(sm.SmCount, 256);
    EXPECT_EQ(sm.SmEntry[0], 1);
    EXPECT_EQ(sm.SmPause[255], 5);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kSmTooLong});
    EXPECT_EQ(std::string(kSmTooLong), "SM order string too long:\nonly its first 256 entries are used.");
    // Tokens past the 256th are never looked up: nothing is loaded for them.
    dialogs.reset();
    text.clear();
    for (int i = 0; i < 300; ++i) text += i < 256 ? "?1 " : "m ";
    parse(text);
    EXPECT_EQ(sm.SmCount, 256);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kSmTooLong});
    // 511 one-letter tokens, as many as the text holds.
    dialogs.reset();
    text.clear();
    for (int i = 0; i < 510; ++i) text += "? ";
    text += "?";
    parse(text);
    EXPECT_EQ(sm.SmCount, 256);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kSmTooLong});
}

TEST_F(SmOrderTest, OrderStringPrompt) {
    named("KICK", kick);
    dialogs.texts = {"KICK ?10"};
    smcommand(kCmdSmLoadString);
    EXPECT_EQ(dialogs.textprompts,
              std::vector<std::string>{"Enter order string to play (?#### = pause):" + std::string(31, ' ')});
    EXPECT_EQ(list(), (Entries{{1, 0}, {kSmPause, 10}}));
    // Esc gives an empty text: parsed, it fails at once and leaves no list.
    smcommand(kCmdSmLoadString);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File not found: "});
    EXPECT_EQ(sm.SmCount, 0);
}

// The input line takes more than the order text holds: a longer string is refused whole, the
// list left as it was, never cut inside a name.
TEST_F(SmOrderTest, AnOrderStringLongerThanTheTextIsRefused) {
    named("KICK", kick);
    parse("KICK");
    std::string longest = "KICK";
    while (longest.size() + 5 <= size_t(kSmTextBytes - 1)) longest += " KICK";
    for (const std::string& text : {longest, longest + " KICK"}) {
        dialogs.reset();
        dialogs.texts = {text};
        smcommand(kCmdSmLoadString);
        const bool fits = text.size() <= size_t(kSmTextBytes - 1);
        EXPECT_EQ(dialogs.messages,
                  fits ? std::vector<std::string>{}
                       : std::vector<std::string>{"SM order string too long:\nat most 1022 characters."});
        EXPECT_EQ(sm.SmCount, fits ? int(text.size() + 1) / 5 : int(longest.size() + 1) / 5) << text.size();
    }
}

TEST_F(SmOrderTest, MissingOrderFileLeavesTheListAsItWas) {
    named("KICK", kick);
    parse("KICK");
    ASSERT_EQ(mkdir((m.home.path() + "/adir").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((m.home.path() + "/afifo").c_str(), 0600), 0);
    struct {
        const char* name;
        std::string message;
    } cases[] = {{"none.ord", "Orderfile 'none.ord' not found."},
                 {"", "Orderfile '' not found."},
                 {"adir", "Cannot load a directory!"},
                 {"afifo", "Not a regular file: afifo"}};
    for (const auto& c : cases) {
        dialogs.reset();
        dialogs.texts = {c.name};
        smcommand(kCmdSmLoadFile);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(list(), (Entries{{1, 0}})) << c.name;
    }
}

TEST_F(SmOrderTest, OrderFileUsesItsFirst1022Bytes) {
    named("KICK", kick);
    std::string text;
    while (text.size() < 1500) text += "KICK\n";
    file("long.ord", Bytes(text.begin(), text.end()));
    dialogs.texts = {"long.ord"};
    smcommand(kCmdSmLoadFile);
    // 204 whole names in 1020 bytes, then "KI".
    EXPECT_EQ(std::strlen(sm.SmText), 1022u);
    EXPECT_EQ(sm.SmCount, 204);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File not found: KI"});
}

TEST_F(SmOrderTest, OrderFileTrailingSpacesGoButTheFirstCharacterStays) {
    struct {
        const char* contents;
        const char* text;
    } cases[] = {{"?1 \n \n", "?1"}, {"   ", " "}, {"\n", " "}, {"", ""}, {"?1\r\n?2", "?1 ?2"}};
    for (const auto& c : cases) {
        file("t.ord", Bytes(c.contents, c.contents + std::strlen(c.contents)));
        dialogs.texts = {"t.ord"};
        smcommand(kCmdSmLoadFile);
        EXPECT_STREQ(sm.SmText, c.text) << c.contents;
    }
}

}  // namespace
