#pragma once
// The DOS services the program uses, on Linux: files by handle, the current directory,
// the free space of a drive (int 21h 36h), and the console.
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Files. Handles are small non-negative numbers; -1 is a failure.
enum class OpenMode { Read, Write, ReadWrite };
// Only a regular file is opened, and the open never waits (a FIFO or a device would).
int dos_open(const std::string& path, OpenMode mode);
// Create (or empty) a file open for reading and writing. A private file is readable and
// writable by the user only.
int dos_create(const std::string& path, bool private_file = false);
long dos_read(int handle, void* buffer, unsigned long count);         // bytes read, -1 on error
long dos_write(int handle, const void* buffer, unsigned long count);  // bytes written, -1
long dos_seek(int handle, long offset, int whence);                   // new position, -1
long dos_length(int handle);
// Sets the file's length, as a write of no bytes at that position does: growing takes the disk
// space for the new bytes at once, so that a full disk fails here and not on a later write;
// shrinking gives it back. 0 ok, -1 (the disk is full, or the file system refused).
int dos_setlength(int handle, long length);
int dos_close(int handle);
int dos_delete(const std::string& path);                         // 0 ok, -1
int dos_rename(const std::string& from, const std::string& to);  // 0 ok, -1
bool dos_is_directory(const std::string& path);
bool dos_exists(const std::string& path);

// What a path leads to, links followed: its kind, permission bits, owner and identity.
// Loop: a chain of symbolic links that never ends in a file.
enum class FileKind { Missing, Regular, Directory, Other, Loop };
struct FileFacts {
    FileKind kind = FileKind::Missing;
    unsigned mode = 0;  // the permission bits
    unsigned uid = 0, gid = 0;
    unsigned long long device = 0, inode = 0;
    unsigned long links = 0;  // the names the file has (hard links)
};
FileFacts dos_facts(const std::string& path);
// Whether two paths reach the same file (both existing), or else are the same text.
bool dos_same_file(const std::string& a, const std::string& b);
// The path at the end of path's chain of symbolic links (path itself when it is none); a link
// that leads nowhere gives the file it would create.
std::string dos_link_target(const std::string& path);
// Gives the open file the mode and, where the user may, the owner and group of facts.
void dos_take_facts(int handle, const FileFacts& facts);
int dos_sync(int handle);  // 0 ok, -1
// All bytes of the file open as from, from its start, become the whole of the file open as to;
// both are left at their ends. 0 ok, -1.
int dos_copyfile(int from, int to);
// Up to count bytes from the file open as from to the file open as to, in the kernel where it
// can: each side at its byte offset *at, moved on by the bytes copied, or at the handle's
// position for a null offset. The bytes copied (0 at from's end), -1 on an error.
long dos_copyrange(int from, long long* fromat, int to, long long* toat, unsigned long count);

// Locks: a process holds a file's lock from its create until the handle closes or the process
// ends, so a file nobody holds is a leftover of a process that is gone.
// Creates path for reading and writing, which must not exist yet (never through a planted name),
// and holds its lock: the handle, or -1 when the name is taken or its file went to another
// process first. A private file is readable and writable by the user only.
int dos_create_locked(const std::string& path, bool private_file = false);
enum class LockState { Missing, Held, Free };
// Whether path is a regular file (never through a link) whose lock a process holds.
LockState dos_lock_state(const std::string& path);
// Deletes path when it is a regular file whose lock nobody holds; true when it went.
bool dos_delete_unlocked(const std::string& path);

// The current directory, ending in "/"; empty when it is gone (deleted while we were in it).
std::string dos_getcwd();
int dos_chdir(const std::string& path);  // 0 ok, -1
// Whether the user may make files in directory path.
bool dos_writable(const std::string& path);
// Makes the directory and those above it that are missing, readable by the user only; 0 when
// it is there afterwards, -1.
int dos_makedirs(const std::string& path);

// Directory search (int 21h 4Eh/4Fh) with the attributes DOS gives. On Linux a name beginning
// with "." (but "." and "..") is hidden, and devices, pipes and sockets are system files.
enum : uint8_t { kDosHidden = 0x02, kDosSystem = 0x04, kDosVolume = 0x08, kDosDirectory = 0x10 };
struct DosEntry {
    std::string name;
    uint8_t attributes;
};
// Every name in directory path, "." and ".." among them, in byte order; empty if unreadable.
std::vector<DosEntry> dos_finddir(const std::string& path);
// The attributes of one path, or -1 when it does not exist.
int dos_attributes(const std::string& path);
// The user's home directory ($HOME, else the user's entry), or "" when there is none.
std::string dos_homedir();

// Int 21h function 7303h (the extended free space of FAT32 DOS) for the file system holding
// path: 32-bit cluster counts, so a disk of terabytes is reported whole.
struct DiskFree {
    uint32_t sectors_per_cluster = 0;
    uint32_t bytes_per_sector = 0;
    uint32_t available_clusters = 0;
    uint32_t total_clusters = 0;
};
int dos_diskfree(const std::string& path, DiskFree* out);  // 0 ok, -1
// Tests stand in a disk of total bytes with bytes free (total -1: as large as what is free),
// which files then grow into and shrink from as on a disk; a negative free figure goes back
// to the real disk.
void dos_set_free_bytes(long long bytes, long long total = -1);

// Int 21h function 4Bh for the command interpreter: $SHELL (else /bin/sh) run in the terminal
// the program was started from, and waited for. The terminal's interrupt and quit keys reach
// the shell only; asked to close meanwhile, the program hangs up on it. -1 when there is no
// terminal to run it in.
int dos_shell();
// Standard input and output are a terminal, which the shell needs.
bool dos_is_terminal();

// The console: formatted output, and one key (-1 at the end of input or once the program is
// asked to close).
void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int con_getch();

}  // namespace pc
