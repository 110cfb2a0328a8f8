#include "files/savefile.h"

#include "model/config.h"
#include "model/dialogs.h"
#include "pc/machine.h"
#include "store/samples.h"

namespace {

// The new files of saves of one name at the same time; each holds its lock while it is written,
// so one nobody holds is what a save that ended midway left.
constexpr int kTempNames = 100;
// The backups of one file: each crash may leave one.
constexpr int kBackupNames = 100;

std::string folderof(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameof(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A hidden name in folder made of name and suffix, within the longest name a folder takes.
std::string hiddenname(const std::string& folder, const std::string& name, const std::string& suffix) {
    return folder + "." + name.substr(0, kNameBytes - 1 - suffix.size()) + suffix;
}

bool writablefolder(const std::string& folder) { return pc::dos_writable(folder.empty() ? "." : folder); }

std::string tempname(const std::string& target, int i) {
    return hiddenname(folderof(target), nameof(target), ".~" + std::to_string(i));
}

// Beside the file, else (its folder not writable) in the swap file's folder; named by the
// file's inode, which an in-place write keeps, so the next save of the file finds it.
std::string backupname(const SaveFile& file, int k) {
    std::string folder = folderof(file.target);
    if (!writablefolder(folder)) folder = config.SwapFolder.empty() ? config.Homedir : config.SwapFolder;
    std::string suffix = ".~old-" + std::to_string(file.facts.inode) + (k > 1 ? "-" + std::to_string(k) : "");
    return hiddenname(folder, nameof(file.target), suffix);
}

// The first backup of the file's old bytes that no running save holds: a crash left it.
void namekept(const SaveFile& file) {
    for (int k = 1; k <= kBackupNames; ++k) {
        std::string name = backupname(file, k);
        pc::LockState state = pc::dos_lock_state(name);
        if (state == pc::LockState::Missing) return;
        if (state == pc::LockState::Free) {
            msgbox("A save that did not finish left the old bytes of %s in\n%s\n(kept).", nameof(file.target).c_str(),
                   name.c_str());
            return;
        }
    }
}

SaveStart startreplace(SaveFile& file) {
    for (int i = 0; i < kTempNames; ++i) pc::dos_delete_unlocked(tempname(file.target, i));
    for (int i = 0; i < kTempNames; ++i) {
        std::string path = tempname(file.target, i);
        pc::delete_on_abort(path);
        file.handle = pc::dos_create_locked(path);
        if (file.handle >= 0) {
            file.temp = path;
            return SaveStart::Ready;
        }
        pc::forget_delete_on_abort(path);
    }
    return SaveStart::Uncreatable;
}

// The backup is made and on the disk before the file is emptied for its new bytes.
SaveStart startinplace(SaveFile& file) {
    file.inplace = true;
    file.handle = pc::dos_open(file.target, pc::OpenMode::ReadWrite);
    if (file.handle < 0) return SaveStart::Uncreatable;
    if (pc::dos_length(file.handle) > 0) {
        for (int k = 1; k <= kBackupNames && file.backuphandle < 0; ++k) {
            file.backup = backupname(file, k);
            file.backuphandle = pc::dos_create_locked(file.backup, true);
        }
        if (file.backuphandle < 0 || pc::dos_copyfile(file.handle, file.backuphandle) != 0 ||
            pc::dos_sync(file.backuphandle) != 0) {
            if (file.backuphandle >= 0) {
                pc::dos_delete(file.backup);
                pc::dos_close(file.backuphandle);
                file.backuphandle = -1;
            }
            pc::dos_close(file.handle);
            file.handle = -1;
            msgbox("No room for a copy of the old bytes of %s:\nthe file is left as it was.",
                   nameof(file.target).c_str());
            return SaveStart::NoRoom;
        }
    }
    if (pc::dos_setlength(file.handle, 0) != 0 || pc::dos_seek(file.handle, 0, SEEK_SET) != 0)
        return SaveStart::Uncreatable;
    return SaveStart::Ready;
}

}  // namespace

SaveFile::~SaveFile() {
    if (!temp.empty()) {
        pc::forget_delete_on_abort(temp);
        if (!finished) pc::dos_delete(temp);
    }
    // The backup goes only once the old bytes are on the disk again; else it stays, for the
    // next save to name.
    bool keepbackup = false;
    if (inplace && !finished && handle >= 0) {
        bool back = backuphandle < 0 ? pc::dos_setlength(handle, 0) == 0
                                     : pc::dos_copyfile(backuphandle, handle) == 0 && pc::dos_sync(handle) == 0;
        keepbackup = !back;
    }
    if (backuphandle >= 0) {
        if (!keepbackup) pc::dos_delete(backup);
        pc::dos_close(backuphandle);
    }
    if (handle >= 0) pc::dos_close(handle);
}

SaveStart savestart(const std::string& path, SaveFile* file) {
    file->target = pc::dos_link_target(path);
    file->facts = pc::dos_facts(file->target);
    if (file->facts.kind == pc::FileKind::Loop) return SaveStart::Loop;
    if (file->facts.kind == pc::FileKind::Missing) return startreplace(*file);
    if (file->facts.kind != pc::FileKind::Regular) return SaveStart::NotRegular;
    namekept(*file);
    bool inplace = file->facts.links > 1 || !writablefolder(folderof(file->target));
    return inplace ? startinplace(*file) : startreplace(*file);
}

SaveEnd savefinish(SaveFile& file) {
    // The new file's lock is held through the rename, so that no other save takes it for a
    // leftover; once the bytes are synced, the close has nothing left to fail on.
    if (!file.inplace && file.facts.kind == pc::FileKind::Regular) pc::dos_take_facts(file.handle, file.facts);
    if (pc::dos_sync(file.handle) != 0) return SaveEnd::WriteFailed;
    if (!file.inplace && pc::dos_rename(file.temp, file.target) != 0) return SaveEnd::Unrenamed;
    file.finished = true;
    return SaveEnd::Done;
}

void saylinkloop(const std::string& path) { msgbox("The links of %s lead round in a circle.", path.c_str()); }
