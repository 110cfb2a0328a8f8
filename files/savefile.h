#pragma once
// How a save reaches its file, as careful editors do. Links are followed to the file they lead
// to, and stay links. A file with no other name, in a folder the user may write, is replaced: the
// bytes go to a new file beside it, which takes the old one's mode and owner and is renamed over
// it once every byte is on the disk, so a failed save never costs the old file. A file with other
// names (hard links), or in a folder the user may not write, is written in place and keeps its
// inode: its old bytes are first copied to a backup file, which goes once the new bytes are on
// the disk; a write that fails puts the old bytes back. A backup that a crash left behind is
// named at the next save of its file, and kept.
#include <string>

#include "pc/dos.h"

struct SaveFile {
    std::string target;   // the file the bytes go to, links followed
    pc::FileFacts facts;  // the target's before the save
    int handle = -1;      // where the bytes are written, from its start
    std::string temp;     // replacing: the new file until it is renamed over the target
    std::string backup;   // in place: the old bytes until the new ones are on the disk
    int backuphandle = -1;
    bool inplace = false;
    bool finished = false;
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    // A save that did not finish leaves the target as it was: the new file removed, or the old
    // bytes written back (their backup stays when even that fails). Also when a signal ends the
    // program in the middle of the write.
    ~SaveFile();
};

// Loop: the path is a chain of links that leads round in a circle. NoRoom: the old bytes of a
// file to be written in place found no room for their backup (said in a message); the file is
// as it was.
enum class SaveStart { Ready, Loop, NotRegular, Uncreatable, NoRoom };
SaveStart savestart(const std::string& path, SaveFile* file);

// Once every byte is written: on the disk, then the file's. Unrenamed: the new file could not
// take the old one's place.
enum class SaveEnd { Done, WriteFailed, Unrenamed };
SaveEnd savefinish(SaveFile& file);

// The message for a path whose links lead round in a circle.
void saylinkloop(const std::string& path);
