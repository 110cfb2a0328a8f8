#pragma once
// Runs the built program as a user would, in a directory of the test's, and collects what it
// printed and its exit code.
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error, in order
};

// Runs build/korvante with the arguments in directory dir, standard input from stdin_text;
// a wrapper (a shell command line such as "setpriv ...") runs it in its stead.
RunResult run_program(const std::vector<std::string>& args, const std::string& dir, const std::string& stdin_text = "",
                      const std::string& wrapper = "");

// Runs a shell script with sh and the arguments (a shell command line), its output dropped:
// its exit code, -1 when it did not exit.
int run_script(const std::string& script, const std::string& arguments);

// A fresh empty directory under the system's temporary directory, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::vector<std::string> list() const;  // names in the directory, sorted

private:
    std::string path_;
};

}  // namespace testsupport
