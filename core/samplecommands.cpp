#include "core/samplecommands.h"

#include <string>

#include "core/dispatch.h"
#include "edit/history.h"
#include "files/diskbox.h"
#include "files/samplefiles.h"
#include "gfx/mouse.h"
#include "gui/buttons.h"
#include "model/app.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "model/engine.h"
#include "pc/dos.h"
#include "sound/mixer.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/windowowner.h"

namespace {

bool inuse(int s) { return s >= 0 && s < kSlots && store.SampleTable[s].Zoom != 0; }

// The selected disk entry; an entry past the list is empty.
std::string diskselected() {
    return app.DiskSelection >= 0 && app.DiskSelection < disk.DiskCount ? disk.DiskEntries[app.DiskSelection]
                                                                        : std::string();
}

// A disk entry as the user reads it: without the directory mark.
std::string shown(const std::string& entry) {
    return !entry.empty() && entry[0] == kDirectoryMark ? entry.substr(1) : entry;
}

bool readable(const std::string& path) {
    int handle = pc::dos_open(path, pc::OpenMode::Read);
    if (handle < 0) return false;
    pc::dos_close(handle);
    return true;
}

const char* boxword(int16_t box) { return box == 0 ? "memory" : "disk"; }

// Removes every sample loaded from the file at path, from the last slot down; a sample of the
// same name from another folder stays.
void removeloaded(const std::string& path) {
    app.ListFocus = 0;
    for (int s = kSlots - 1; s >= 0; --s) {
        if (smpisfile(s, path)) {
            app.MemorySelection = int16_t(s);
            dispatch(kCmdRemoveSample, kTypeNoAsk);
        }
    }
}

// A load stops the sound first.
void stopforload() {
    if (!engine.sndactive) return;
    soundstop(1);
    pointerhide();
    runbuttonsreset();
}

// A directory opens in the disk box; a file loads (asking before it replaces its copy in
// memory) and, unless place is 0, the command place puts the new sample in its window. The
// messages give the file as shown. Whether a sample was made; the reader has selected it.
bool loadnamed(const std::string& path, const std::string& shown, CommandId place) {
    bool made = false;
    if (diskenter(path.c_str()) == Entered::Directory) {
        app.ListFocus = 0;
    } else {
        LoadResult r = loadsample(path.c_str(), shown.c_str());
        // The copy in memory goes only for a file that can be read again (a NoName that was
        // never saved has none): else it is reported and kept.
        if (r.outcome == Load::InMemory && !readable(path)) r.outcome = Load::NotFound;
        if (r.outcome == Load::InMemory) {
            if (!askyesno("Overwrite existing %s in memory?", shown.c_str())) return false;
            removeloaded(path);
            r = loadsample(path.c_str(), shown.c_str());
        }
        loadreport(r.outcome, shown.c_str());
        app.ListFocus = 0;
        made = r.made();
        if (place && made) dispatch(place, kTypeOther);
    }
    requestinfo(kInfoAll);
    closeprogress();
    return made;
}

// The active window's sample read again from the file it came from, wherever the current
// folder is now, under the names the user knows it by.
void revert() {
    const SampleSlot& slot = store.SampleTable[app.WindowSample[app.ActiveWindow]];
    const std::string name = slot.Name, filename = slot.FileName, path = slot.Path;
    if (!loadnamed(path, filename, kCmdToLower)) return;
    smpsetname(app.MemorySelection, name);
    requestlists(kListsAll);
    requestinfo(kInfoTitles);
}

}  // namespace

void loadcommand(int16_t id) {
    std::string name;
    if (id == kCmdNameLoad) name = typedpath(askstring("Enter filename to load:"));
    stopforload();
    if (id == kCmdRevert) {
        revert();
        return;
    }
    if (id == kCmdLoad) {
        if (app.ListFocus != 1) {
            msgbox("You must select a file\nfrom the disk box to\nload it!");
            return;
        }
        name = diskselected();
    }
    loadnamed(name, name, id == kCmdLoad ? CommandId(0) : kCmdToLower);
}

void loaddropped(const std::string& path) {
    stopforload();
    loadnamed(path, path, app.ActiveWindow == 0 ? kCmdToUpper : kCmdToLower);
}

int savecommand(int16_t id) {
    if (id == kCmdSaveCurrent) {
        app.ListFocus = 0;
        app.MemorySelection = app.WindowSample[app.ActiveWindow];
    }
    if (stopsound() == Stopped::Abandon) return 0;
    if (app.ListFocus != 0) {
        msgbox("You must select a file\nfrom the memory box to\nsave it!");
        return 1;
    }
    int s = app.MemorySelection;
    if (!inuse(s)) return 1;
    SampleSlot& slot = store.SampleTable[s];
    if (id == kCmdSave) smpsetfile(s, slot.Name);
    if (slot.Name.rfind("NoName", 0) == 0 && renamedialog("Rename NoName to:", 0, int16_t(s), true) == Renamed::Refused)
        return 1;
    if (s == kClipboard && renamedialog("Save ClipBoard as:", 0, int16_t(s)) == Renamed::Refused) return 1;
    Saved saved = savesample(s);
    if (saved == Saved::Written) samplesaved(s);
    savereport(saved, slot.FileName.c_str());
    if (s == kClipboard) smpsetname(s, "<ClipBoard>");
    closeprogress();
    return 1;
}

void placecommand() {
    if (app.ListFocus == 1) {
        std::string entry = diskselected();
        if (diskenter(entry.c_str()) == Entered::Directory) {
            msgbox("Cannot load a directory!\n");
            return;
        }
        LoadResult r = loadsample(entry.c_str());
        loadreport(r.outcome, entry.c_str());
        requestinfo(kInfoAll);
        closeprogress();
        app.ListFocus = 0;
        // Only a sample the load made is placed: a refused load leaves the windows alone.
        if (!r.made()) return;
    }
    if (app.ListFocus != 0 || !inuse(app.MemorySelection)) {
        msgbox("You must select a sample\nfrom the memory box to place\nit into a sample window!");
        return;
    }
    if (app.PendingWindow == -1) return;
    mouselimit(app.PendingWindow == 0 ? 4 : 41, 22, 0, 0, 79, 99);
    showsample(app.PendingWindow, app.MemorySelection);
    activatewindow(app.PendingWindow);
    requestwindows(kRedrawActive);
    requestinfo(kInfoTitles);
    requestpanel(kPanelValues);
    app.PendingWindow = -1;
    if (app.WindowSample[0] == app.WindowSample[1]) {
        msgbox("Can't display same sample twice.");
        showsample(0, kNoSample);
        requestwindows(kRedrawAll);
    }
}

void removecommand(int16_t type) {
    if (app.ListFocus != 0 && app.ListFocus != 1) {
        msgbox("You must select a file\nfrom the memory or disk box\nto remove it!");
        return;
    }
    // A memory box row below the last sample names no sample: there is nothing to remove.
    if (app.ListFocus == 0 && !inuse(app.MemorySelection)) return;
    if (type != kTypeNoAsk) {
        bool clip = app.ListFocus == 0 && app.MemorySelection == kClipboard;
        std::string subject = app.ListFocus == 0 ? store.SampleTable[app.MemorySelection].Name : shown(diskselected());
        if (!(clip ? askyesno("Empty clipboard?")
                   : askyesno("Remove %s from %s?", subject.c_str(), boxword(app.ListFocus))))
            return;
    }
    if (app.ListFocus == 1)
        msgbox("Can't remove from disk yet.");
    else if (app.MemorySelection == kClipboard)
        smpclear(kClipboard);
    else
        removesample(app.MemorySelection);
    vmtrimcurrent();
}

void renamecommand() {
    if (app.ListFocus == 0 && app.MemorySelection == kClipboard) {
        msgbox("Can't rename clipboard.");
        return;
    }
    if (app.ListFocus == 0 && !inuse(app.MemorySelection)) return;
    renamedialog("Rename %s (in %s) to:", app.ListFocus, -1);
}

Renamed renamedialog(const char* prompt, int16_t box, int16_t index, bool noname_check) {
    if (box != 0 && box != 1) {
        msgbox("You must select a file\nfrom the memory or disk box\nto rename it!");
        return Renamed::Refused;
    }
    int16_t which = index == -1 ? (box == 0 ? app.MemorySelection : app.DiskSelection) : index;
    if (box == 0 && (which < 0 || which >= kSlots)) return Renamed::Refused;
    std::string subject = box == 0 ? store.SampleTable[which].Name
                                   : shown(which >= 0 && which < disk.DiskCount ? disk.DiskEntries[which] : "");
    std::string text = askstring(prompt, subject.c_str(), boxword(box));
    if (text.empty()) return Renamed::Refused;
    // The name becomes the file's name as it was typed, so it must be one the file system takes.
    const NameRule rule = smpname(text.c_str());
    if (noname_check && rule != NameRule::Usable) return Renamed::Refused;
    if (rule == NameRule::Illegal) {
        msgbox("Illegal filename.");
        return Renamed::Refused;
    }
    if (box == 0) {
        smpsetname(which, text);
        smpsetfile(which, text);
    } else {
        msgbox("Can't rename from disk yet!");
    }
    requestlists(kListsAll);
    requestinfo(kInfoTitles);
    return Renamed::Applied;
}

void addnoname() {
    for (int s = 0; s < kSlots; ++s)
        if (store.SampleTable[s].Name.compare(0, 6, "NoName") == 0) {
            if (renamedialog("Previous %s (in %s) must be renamed:", 0, int16_t(s)) == Renamed::Refused) return;
            break;
        }
    int s = smpnew();
    if (s < 0) {
        msgbox("Failed to create new empty sample.");
        return;
    }
    smpsetname(s, "NoName");
    smpsetfile(s, "NoName");
    smpsetsize(s, 0);
    int32_t remaining;
    chunkaccess(1, s, 0, &remaining);
    requestinfo(kInfoAll);
    requestlists(kListMemory);
}

void markcommand() {
    if (app.ListFocus != 0) {
        msgbox("Only samples in memory can be marked.");
    } else if (app.MemorySelection == kClipboard) {
        msgbox("Can't mark clipboard.");
    } else if (inuse(app.MemorySelection)) {
        store.SampleTable[app.MemorySelection].Marked ^= 0x80;
        requestlists(kListMemory);
    }
}
