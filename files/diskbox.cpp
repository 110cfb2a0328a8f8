// The disk box's directory scan, and moving into a picked or typed directory or drive.
#include "files/diskbox.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/state.h"
#include "model/app.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/vm.h"

DiskList disk;

void resetfiles() { disk = DiskList{}; }

namespace {

constexpr uint8_t kNotListed = pc::kDosHidden | pc::kDosSystem | pc::kDosVolume;
// The home directory's drive entry; typed, it goes home too.
constexpr std::string_view kHomeDrive = "~";

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool beforenocase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // names that differ only in case keep a fixed order
}

std::string homedirectory() {
    std::string home = pc::dos_homedir();
    int a = home.empty() ? -1 : pc::dos_attributes(home);
    return a >= 0 && (a & pc::kDosDirectory) && home != "/" ? home : "";
}

// A swap file, whichever copy's and in whatever case, is never offered for loading.
bool isswap(const std::string& name) {
    std::string lowered = name;
    for (char& c : lowered) c = lower(c);
    return isswapname(lowered);
}

bool isdirectory(int attributes) {
    return attributes >= 0 && (attributes & pc::kDosDirectory) && !(attributes & kNotListed);
}

}  // namespace

void diskscan() {
    for (std::string& e : disk.DiskEntries) e.clear();
    const std::string mark(1, kDirectoryMark);
    std::vector<std::string> files, directories, exits;
    for (const pc::DosEntry& e : pc::dos_finddir(".")) {
        if (!(e.attributes & (kNotListed | pc::kDosDirectory))) {
            if (!isswap(e.name)) files.push_back(e.name);
        } else if (isdirectory(e.attributes) && e.name[0] != '.' && !isswap(e.name)) {
            directories.push_back(mark + e.name);
        }
    }
    if (isdirectory(pc::dos_attributes(".."))) exits.push_back(mark + "..");
    exits.push_back(mark + "/");
    if (!homedirectory().empty()) exits.push_back(mark + std::string(kHomeDrive));
    // Linux gives directories in no useful order, so they are sorted as the files are.
    std::sort(files.begin(), files.end(), beforenocase);
    std::sort(directories.begin(), directories.end(), beforenocase);
    // A crowded directory must not trap the user: the ways out always have their places,
    // the subdirectories come next, and the files take the room that is left.
    const size_t room = kDiskEntries - exits.size();
    directories.resize(std::min(directories.size(), room));
    files.resize(std::min(files.size(), room - directories.size()));
    int count = 0;
    for (const std::vector<std::string>* list : {&files, &directories, &exits})
        for (const std::string& e : *list) disk.DiskEntries[count++] = e;
    requestlists(kListMemory | kListDisk);
    selectdisk(0, 0);
    disk.DiskCount = int16_t(count);
}

std::string typedpath(const std::string& text) {
    if (text.rfind("~/", 0) != 0) return text;
    const std::string home = homedirectory();
    return home.empty() ? text : home + text.substr(1);
}

Entered diskenter(const char* name) {
    std::string_view n = name;
    if (!n.empty() && n[0] == kDirectoryMark) n.remove_prefix(1);
    if (n.empty()) return Entered::File;
    std::string target = n == kHomeDrive ? homedirectory() : std::string(n);
    if (target.empty() || pc::dos_chdir(target) != 0) return Entered::File;
    diskscan();
    selectdisk(int16_t(disk.DiskCount - 1), int16_t(disk.DiskCount - 16 < 0 ? 0 : disk.DiskCount - 16));
    return Entered::Directory;
}
