#pragma once
// Files and folders the user dropped on the program's window, kept in the order they came
// until the program takes them between its commands (a drop never breaks into one).
#include <string>

namespace pc {

void drop_path(std::string path);
// The oldest drop not yet taken; false when there is none.
bool take_drop(std::string& path);

}  // namespace pc
