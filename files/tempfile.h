#pragma once
// A new file written next to the one it is to replace, and renamed over it only once every
// byte is in, so that a failed write never costs the old file.
#include <string>

// The new file until it is renamed over the target (the caller then sets renamed): removed on
// every other way out, also when a signal ends the program in the middle of the write.
struct TempFile {
    std::string path;
    bool renamed = false;
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();
};

// Creates a fresh hidden file in the directory of target, named after it within the longest
// name a directory takes (never one that exists, so never through a planted link); its
// handle, with its name in temp->path, or -1.
int createtemp(const std::string& target, TempFile* temp);
