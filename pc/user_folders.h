#pragma once
// The folders the user's desktop names for its kinds of files (xdg-user-dir): the music
// folder and the like.
#include <string>

namespace pc {

// The folder the desktop names for `kind` ("MUSIC", "DOCUMENTS" ...), or empty when it names
// none that exists, or xdg-user-dir is missing or does not answer within a second.
std::string user_folder(const char* kind);

}  // namespace pc
