// Copies of the program started at once in one folder: each has a swap file of its own, so each
// saves its own bytes; they used to share korvante.tmp now and then, and save each other's.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "flow.h"

namespace {

using namespace flow;

constexpr int kCopies = 24;
constexpr int kSaveC = 's';
// More than the swap file's cache holds; with no memory for samples (--memory 0), the bytes
// live in the swap file.
constexpr size_t kSampleBytes = 200000;

// Bytes that differ from copy to copy at every place.
std::string bytesof(int copy) {
    std::string s = ramp(kSampleBytes);
    for (char& c : s) c = char(c + copy * 37);
    return s;
}

TEST(RunningCopies, EachCopyStartedAtOnceSavesItsOwnBytes) {
    TempDir dir;
    for (int k = 0; k < kCopies; ++k) {
        dir.write("in" + std::to_string(k) + ".raw", bytesof(k));
        dir.write("script" + std::to_string(k) + ".txt", "wait 100\n" + key(kSaveC) + "wait 100\ntype y\nwait 300\n");
    }
    std::vector<testsupport::RunResult> results(kCopies);
    std::vector<std::thread> copies;
    for (int k = 0; k < kCopies; ++k)
        copies.emplace_back([&, k] {
            std::string n = std::to_string(k);
            results[size_t(k)] = testsupport::run_program(
                {"--headless", "--memory", "0", "--script", dir.file("script" + n + ".txt"), "/T", "in" + n + ".raw"},
                dir.path(), "");
        });
    for (std::thread& t : copies) t.join();
    for (int k = 0; k < kCopies; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(results[size_t(k)].exit_code, 0) << results[size_t(k)].output;
        EXPECT_TRUE(samplebytes(dir.file("in" + std::to_string(k) + ".raw")) == bytesof(k)) << "its own bytes";
    }
    for (const std::string& name : dir.list()) EXPECT_EQ(name.find("korvante"), std::string::npos) << name;
}

}  // namespace
