#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace fs = std::filesystem;

RunResult run_program(const std::vector<std::string>& args, const std::string& dir, const std::string& stdin_text,
                      const std::string& wrapper) {
    // A name of its own, for copies run at once in one directory.
    std::string name = (fs::path(dir) / ".stdin-XXXXXX").string();
    int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    fs::path input = name;
    std::ofstream(input, std::ios::binary) << stdin_text;
    std::string cmd = "cd '" + dir + "' && " + wrapper + " '" KORVANTE_BINARY "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " < '" + input.string() + "' 2>&1";
    RunResult r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = ::pclose(p);
    fs::remove(input);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int run_script(const std::string& script, const std::string& arguments) {
    std::string command = "sh '" + script + "' " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "korvante-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::vector<std::string> TempDir::list() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
