#pragma once
// Drops files on an X window as a file manager does, through the XDND protocol: the drag
// enters the window, moves over it, is dropped, and hands the files over as a URI list.
#include <string>
#include <vector>

namespace testsupport {

// Drops the files (absolute paths) on the window (its X id) of the display; false when the
// window takes no drops or the drop did not finish.
bool xdnd_drop(const std::string& display, unsigned long window, const std::vector<std::string>& paths);

}  // namespace testsupport
