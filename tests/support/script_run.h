#pragma once
// Runs the built program headless with an input script, in a directory of the test's.
#include <string>
#include <vector>

#include "png_read.h"
#include "run_program.h"

namespace testsupport {

// Writes the script as "script.txt" in dir and runs the program on it with the arguments.
// A wrapper runs the program as run_program's does.
RunResult run_script(const TempDir& dir, const std::string& script, const std::vector<std::string>& args = {},
                     const std::string& wrapper = "");

// The shot the script wrote as name in dir; an empty image when there is none.
Image shot(const TempDir& dir, const std::string& name);

// The centre pixel of a text cell, for mouse and click lines.
std::string cell(int column, int row);

}  // namespace testsupport
