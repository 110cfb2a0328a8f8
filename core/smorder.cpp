// The SM order text and its parser: tokens separated by single spaces, each a sample name,
// a pause "?####" or the restart sign "*", become the entries of the SM order list.
#include "core/smorder.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/options.h"
#include "edit/history.h"
#include "files/diskbox.h"
#include "files/samplefiles.h"
#include "gui/decimal.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "model/smlist.h"
#include "pc/dos.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/screen.h"

const char* const kSmTooLong = "SM order string too long:\nonly its first 256 entries are used.";

namespace {

constexpr uint8_t kMarkedBit = 0x80;

enum class Step { Next, End, Abort };

bool inuse(int s) { return store.SampleTable[s].Zoom != 0; }

// The sample that the loader refused as already in memory: the token was not its Name, so it
// is its FileName.
int16_t samplefromfile(const char* path) {
    for (int s = 0; s < kSlots; ++s)
        if (smpisfile(s, path)) return int16_t(s);
    return -1;
}

// A sample name: found in memory, else loaded and marked. -1 ends the parse (reported).
int16_t sampleentry(const char* token) {
    // An empty token names no sample, even one whose Name is still empty.
    int16_t s = *token ? smfind(token) : -1;
    if (s >= 0) return s;
    LoadResult result = loadsample(token);
    if (result.outcome == Load::InMemory) {
        // A path given before: the sample it loaded is still there, so the string plays again.
        int16_t again = samplefromfile(token);
        if (again >= 0) return again;
    }
    if (result.made()) store.SampleTable[result.sample].Marked |= kMarkedBit;  // also the part that came in
    if (result.outcome != Load::Loaded) {
        loadreport(result.outcome, token);
        return -1;
    }
    return result.sample;
}

// A pause's number, read like an integer; false when it is negative or more bytes than the
// mixer counts.
bool pauselength(const char* text, int32_t* bytes) {
    bool held = false;
    *bytes = decimalvalue(text, &held);
    return !held && *bytes >= 0;
}

Step parsetoken(const char* token) {
    if (sm.SmCount == kSmEntries) {
        msgbox("%s", kSmTooLong);
        return Step::End;
    }
    int16_t entry;
    int32_t pause = 0;
    if (token[0] == '*') {
        if (sm.SmCount == 0) {
            msgbox("SM order string can not start\nwith a restart sign (*)!");
            return Step::Abort;
        }
        entry = kSmRestart;
    } else if (token[0] == '?') {
        entry = kSmPause;
        if (!pauselength(token + 1, &pause)) {
            msgbox("Pause length out of range: %s\n(0 to %li bytes)", token, long(INT32_MAX));
            return Step::End;
        }
    } else {
        entry = sampleentry(token);
        if (entry < 0) return Step::End;
    }
    sm.SmEntry[sm.SmCount] = entry;
    sm.SmPause[sm.SmCount] = pause;
    ++sm.SmCount;
    return Step::Next;
}

// Replaces CR LF by LF and ends at Ctrl-Z, as DOS reads a file opened as text.
size_t textmode(const char* raw, size_t length, char* out, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < length && n < limit; ++i) {
        if (raw[i] == 0x1A) break;
        if (raw[i] == '\r' && i + 1 < length && raw[i + 1] == '\n') continue;
        out[n++] = raw[i];
    }
    return n;
}

}  // namespace

int16_t smfind(const char* name) {
    // Names may differ only in case, as files do: the one spelt as typed comes first.
    for (int s = 0; s < kSlots; ++s)
        if (inuse(s) && store.SampleTable[s].Name == name) return int16_t(s);
    for (int s = 0; s < kSlots; ++s)
        if (inuse(s) && equalnocase(store.SampleTable[s].Name, name)) return int16_t(s);
    return -1;
}

void smparse() {
    sm.SmCount = 0;
    smrewind();
    sm.SmText[kSmTextBytes - 1] = 0;  // the walk ends inside the buffer whatever was put there
    char* start = sm.SmText;
    for (char* p = sm.SmText;; ++p) {
        if (*p != ' ' && *p != 0) continue;
        char separator = *p;
        *p = 0;
        Step step = parsetoken(start);
        *p = separator;
        if (step == Step::Abort) return;
        if (step == Step::End || separator == 0) break;
        start = p + 1;
    }
    drawsmlist();
}

void smloadstring() {
    const char* text = askstring("Enter order string to play (?#### = pause):                               ");
    // The input line takes more than the text buffer holds: a longer string is refused whole,
    // never cut inside a name.
    if (std::strlen(text) > size_t(kSmTextBytes - 1)) {
        msgbox("SM order string too long:\nat most %i characters.", int(kSmTextBytes - 1));
        return;
    }
    std::strcpy(sm.SmText, text);
    smparse();
}

void smplay() {
    if (sm.SmCount > 0)
        playstart(-1);
    else
        msgbox("SM order string not loaded.");
}

void smremovemarked() {
    if (!askyesno("Are you sure you want to remove\nthe marked samples (darker color)?")) return;
    app.ListFocus = 0;
    for (int s = kSlots - 1; s >= 0; --s) {
        if (!inuse(s) || !(store.SampleTable[s].Marked & kMarkedBit)) continue;
        app.MemorySelection = int16_t(s);
        // As the memory box's REMOVE does without asking.
        if (s == kClipboard)
            smpclear(s);
        else
            removesample(s);
        vmtrimcurrent();
    }
    // The focus and the selection moved even when nothing was marked: the lists show it.
    app.MemorySelection = 0;
    requestlists(kListsAll);
}

void smloadfile() {
    std::string name = typedpath(askstring("Enter order file to play:"));
    std::memset(sm.SmText, 0, kSmTextBytes);
    std::optional<Load> refused = readrefusal(name.c_str());
    int handle = refused ? -1 : pc::dos_open(name, pc::OpenMode::Read);
    if (handle < 0) {
        if (refused && *refused != Load::NotFound)
            loadreport(*refused, name.c_str());
        else
            msgbox("Orderfile '%s' not found.", name.c_str());
        return;
    }
    // Each byte of text takes at most two bytes of the file (CR LF).
    constexpr size_t kUsed = kSmTextBytes - 1;
    char raw[2 * kUsed];
    size_t length = 0;
    for (long got; length < sizeof raw && (got = pc::dos_read(handle, raw + length, sizeof raw - length)) > 0;)
        length += size_t(got);
    pc::dos_close(handle);
    size_t n = textmode(raw, length, sm.SmText, kUsed);
    sm.SmText[n] = 0;
    for (size_t i = 0; i < n; ++i)
        if (sm.SmText[i] == '\n') sm.SmText[i] = ' ';
    while (n > 1 && sm.SmText[n - 1] == ' ') sm.SmText[--n] = 0;
    smparse();
}

void smcommand(int16_t id) {
    switch (id) {
    case kCmdSmLoadString: smloadstring(); break;
    case kCmdSmPlay: smplay(); break;
    case kCmdSmRemoveMarked: smremovemarked(); break;
    case kCmdSmLoadFile: smloadfile(); break;
    default: break;
    }
}

void smremoved(int s) {
    bool named = false;
    for (int i = 0; i < sm.SmCount; ++i) {
        if (sm.SmEntry[i] == s) named = true;
        if (sm.SmEntry[i] > s) --sm.SmEntry[i];
    }
    if (named) sm.SmCount = 0;
    smslotremoved(int16_t(s), named);
}
