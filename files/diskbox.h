#pragma once
// The disk box's entries: the files of the current directory (sorted ignoring case), then its
// subdirectories, "..", and the drive entries (the file-system root "/" and the home "~").
// A directory or drive entry begins with the byte 10h. When they do not all fit, ".." and the
// drives are always listed, then as many subdirectories as fit, then files.
#include <cstdint>
#include <string>

constexpr int kDiskEntries = 512;
constexpr char kDirectoryMark = 0x10;

struct DiskList {
    std::string DiskEntries[kDiskEntries];
    int16_t DiskCount = 0;
};
extern DiskList disk;

// Fills the entries from the current directory, selects the first and asks for both boxes.
void diskscan();
// A picked entry or a typed name: a directory or drive the program moved into (the box then
// shows its last entries, the last one selected), or a file.
enum class Entered { Directory, File };
Entered diskenter(const char* name);
// A path as the user typed it: a leading "~/" is the home folder, the disk box's "~".
std::string typedpath(const std::string& text);
