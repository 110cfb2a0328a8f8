#include "script_run.h"

namespace testsupport {

RunResult run_script(const TempDir& dir, const std::string& script, const std::vector<std::string>& args,
                     const std::string& wrapper) {
    dir.write("script.txt", script);
    std::vector<std::string> all{"--headless", "--script", dir.file("script.txt")};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(all, dir.path(), "", wrapper);
}

Image shot(const TempDir& dir, const std::string& name) {
    Image image;
    read_png(dir.file(name), image);
    return image;
}

std::string cell(int column, int row) { return std::to_string(column * 8 + 4) + " " + std::to_string(row * 8 + 4); }

}  // namespace testsupport
