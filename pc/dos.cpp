#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/machine.h"

namespace pc {
namespace {

// The disk the tests stand in; free < 0: the real one.
struct StandInDisk {
    long long free = -1;
    long long total = 0;
};
StandInDisk standin;

constexpr unsigned long long kSectorBytes = 512;
constexpr size_t kCopyBytes = 1 << 20;  // a copy's step

// Whether path (not through a link) still names the file open as fd.
bool names(const std::string& path, int fd) {
    struct stat open_st, named_st;
    return ::fstat(fd, &open_st) == 0 && ::lstat(path.c_str(), &named_st) == 0 && open_st.st_dev == named_st.st_dev &&
           open_st.st_ino == named_st.st_ino;
}

// The lock taken only for the look, and the file deleted under it when remove is set. A file
// that cannot be opened (another user's) counts as held: it is not ours to judge.
LockState probe(const std::string& path, bool remove, bool* removed) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return LockState::Missing;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LockState::Missing : LockState::Held;
    LockState state = LockState::Held;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && names(path, fd)) {
        state = LockState::Free;
        if (remove && ::unlink(path.c_str()) == 0) *removed = true;
    }
    ::close(fd);
    return state;
}

// Where copy_file_range cannot go (another file system, an old kernel), bytes pass through a
// buffer of ours.
int copyrest(int from, int to) {
    std::vector<char> buffer(kCopyBytes);
    for (;;) {
        long got = dos_read(from, buffer.data(), buffer.size());
        if (got <= 0) return got == 0 ? 0 : -1;
        if (dos_write(to, buffer.data(), static_cast<unsigned long>(got)) != got) return -1;
    }
}

}  // namespace

int dos_open(const std::string& path, OpenMode mode) {
    // Looked at before the open (a device's open may act), and again after it (the name may
    // have changed in between); non-blocking so that even a FIFO put there cannot hold us.
    if (dos_facts(path).kind != FileKind::Regular) return -1;
    int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int dos_create(const std::string& path, bool private_file) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, private_file ? 0600 : 0666);
}

long dos_read(int handle, void* buffer, unsigned long count) {
    ssize_t n;
    do n = ::read(handle, buffer, count);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long dos_write(int handle, const void* buffer, unsigned long count) {
    ssize_t n;
    do n = ::write(handle, buffer, count);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long dos_seek(int handle, long offset, int whence) { return static_cast<long>(::lseek(handle, offset, whence)); }

long dos_length(int handle) {
    struct stat st;
    return ::fstat(handle, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

int dos_setlength(int handle, long length) {
    long old = dos_length(handle);
    if (old < 0 || length < 0) return -1;
    long growth = length - old;
    if (growth > 0 && standin.free >= 0 && growth > standin.free) return -1;
    if (growth > 0) {
        int err = ::posix_fallocate(handle, old, growth);
        // A file system that cannot reserve still grows the file, sparse.
        if (err == EOPNOTSUPP || err == EINVAL) err = ::ftruncate(handle, length) == 0 ? 0 : errno;
        if (err != 0) return -1;
    } else if (growth < 0 && ::ftruncate(handle, length) != 0) {
        return -1;
    }
    if (standin.free >= 0) standin.free -= growth;
    return 0;
}
int dos_close(int handle) { return ::close(handle) == 0 ? 0 : -1; }
int dos_delete(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : -1; }
int dos_rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

bool dos_is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool dos_exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

FileFacts dos_facts(const std::string& path) {
    FileFacts f;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ELOOP) f.kind = FileKind::Loop;
        return f;
    }
    f.links = st.st_nlink;
    f.kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
    f.mode = st.st_mode & 07777;
    f.uid = st.st_uid;
    f.gid = st.st_gid;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    return f;
}

bool dos_same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    FileFacts fa = dos_facts(a), fb = dos_facts(b);
    return fa.kind != FileKind::Missing && fb.kind != FileKind::Missing && fa.device == fb.device &&
           fa.inode == fb.inode;
}

std::string dos_link_target(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain
    std::string at = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::vector<char> buf(PATH_MAX);
        ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
        if (n < 0 || size_t(n) >= buf.size()) return at;
        std::string next(buf.data(), size_t(n));
        size_t slash = at.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = at.substr(0, slash + 1) + next;
        at = next;
    }
    return at;
}

void dos_take_facts(int handle, const FileFacts& facts) {
    // Only root may give a file away; a user keeps at least the group where the user is in it,
    // and a file that can be neither stays the user's.
    bool owned = ::fchown(handle, facts.uid, facts.gid) == 0 || ::fchown(handle, uid_t(-1), facts.gid) == 0;
    (void)owned;
    // After the owner, whose change clears the set-id bits.
    ::fchmod(handle, mode_t(facts.mode));
}

int dos_sync(int handle) { return ::fsync(handle) == 0 ? 0 : -1; }

int dos_copyfile(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0 || ::ftruncate(to, 0) != 0) return -1;
    for (;;) {
        ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kCopyBytes, 0);
        if (n == 0) return 0;
        if (n > 0 || errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) return copyrest(from, to);
        return -1;
    }
}

long dos_copyrange(int from, long long* fromat, int to, long long* toat, unsigned long count) {
    static_assert(sizeof(long long) == sizeof(off_t));
    for (;;) {
        ssize_t n = ::copy_file_range(from, reinterpret_cast<off_t*>(fromat), to, reinterpret_cast<off_t*>(toat), count,
                                      0);
        if (n >= 0) return long(n);
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return -1;
        break;
    }
    // Through a buffer of ours where the kernel cannot copy between the two.
    std::vector<char> buffer(std::min<unsigned long>(count, kCopyBytes));
    ssize_t got = fromat ? ::pread(from, buffer.data(), buffer.size(), off_t(*fromat))
                         : ::read(from, buffer.data(), buffer.size());
    if (got <= 0) return got;
    ssize_t put = toat ? ::pwrite(to, buffer.data(), size_t(got), off_t(*toat))
                       : ::write(to, buffer.data(), size_t(got));
    if (put != got) return -1;
    if (fromat) *fromat += got;
    if (toat) *toat += got;
    return long(got);
}

int dos_create_locked(const std::string& path, bool private_file) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, private_file ? 0600 : 0666);
    if (fd < 0) return -1;
    // Another process's look at leftovers may have taken the new file between the create and
    // the lock, and deleted it: then the name is not ours after all.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !names(path, fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

LockState dos_lock_state(const std::string& path) {
    bool removed = false;
    return probe(path, false, &removed);
}

bool dos_delete_unlocked(const std::string& path) {
    bool removed = false;
    probe(path, true, &removed);
    return removed;
}

std::string dos_getcwd() {
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
    std::string dir(buf.data());
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

int dos_chdir(const std::string& path) { return ::chdir(path.c_str()) == 0 ? 0 : -1; }

bool dos_writable(const std::string& path) { return ::access(path.c_str(), W_OK | X_OK) == 0; }

int dos_makedirs(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return -1;
        if (slash == std::string::npos) break;
    }
    return dos_is_directory(path) ? 0 : -1;
}

namespace {
uint8_t attributesof(const std::string& name, const struct stat& st) {
    uint8_t a = 0;
    if (S_ISDIR(st.st_mode))
        a |= kDosDirectory;
    else if (!S_ISREG(st.st_mode))
        a |= kDosSystem;
    if (name.size() > 1 && name[0] == '.' && name != "..") a |= kDosHidden;
    return a;
}
}  // namespace

std::vector<DosEntry> dos_finddir(const std::string& path) {
    std::vector<DosEntry> entries;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return entries;
    std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        struct stat st;
        // A link that leads nowhere is listed as the file it claims to be.
        if (::stat((prefix + name).c_str(), &st) != 0 && ::lstat((prefix + name).c_str(), &st) != 0) continue;
        entries.push_back({name, S_ISLNK(st.st_mode) ? uint8_t(0) : attributesof(name, st)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DosEntry& a, const DosEntry& b) { return a.name < b.name; });
    return entries;
}

int dos_attributes(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    size_t slash = path.find_last_of('/');
    return attributesof(slash == std::string::npos ? path : path.substr(slash + 1), st);
}

std::string dos_homedir() {
    // $HOME first, as the shell's "~" is.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return "";
}

int dos_diskfree(const std::string& path, DiskFree* out) {
    unsigned long long free, total;
    if (standin.free >= 0) {
        free = static_cast<unsigned long long>(standin.free);
        total = static_cast<unsigned long long>(std::max(standin.total, standin.free));
    } else {
        struct statvfs vfs;
        if (::statvfs(path.c_str(), &vfs) != 0) return -1;
        free = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
        total = static_cast<unsigned long long>(vfs.f_blocks) * vfs.f_frsize;
    }
    // As few sectors a cluster as keep the counts in 32 bits.
    uint32_t sectors = 1;
    while (total / (kSectorBytes * sectors) > UINT32_MAX) sectors *= 2;
    out->sectors_per_cluster = sectors;
    out->bytes_per_sector = kSectorBytes;
    out->available_clusters = uint32_t(free / (kSectorBytes * sectors));
    out->total_clusters = uint32_t(total / (kSectorBytes * sectors));
    return 0;
}

void dos_set_free_bytes(long long bytes, long long total) { standin = StandInDisk{bytes, total < 0 ? bytes : total}; }

void con_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

int con_getch() {
    std::fflush(stdout);
    termios saved;
    bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char c;
    ssize_t n = wait_readable(STDIN_FILENO) ? ::read(STDIN_FILENO, &c, 1) : -1;
    if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return n == 1 ? c : -1;
}

}  // namespace pc
