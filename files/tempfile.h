#pragma once
// A new file written next to the one it is to replace, and renamed over it only once every
// byte is in, so that a failed write never costs the old file.
#include <string>

// Creates a fresh file in the directory of path, named after it (never one that exists, so
// never through a planted link); its handle, with the name in *temp, or -1.
int createtemp(const std::string& path, std::string* temp);
