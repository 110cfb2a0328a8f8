// The swap file never outlives the program, however it is ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/run_program.h"

namespace {

// Starts the program with /D in dir and reads its console until it waits for a key at
// "Press a key to continue..." (the swap file exists by then); returns its pid, or -1.
pid_t start_waiting(const std::string& dir, int& to_program, int& from_program) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(KORVANTE_BINARY, KORVANTE_BINARY, "--headless", "/D", "/T", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_program = in[1];
    from_program = out[0];
    std::string seen;
    char c;
    while (seen.find("Press a key to continue...") == std::string::npos && read(out[0], &c, 1) == 1) seen += c;
    return pid;
}

class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, EndsThroughTheShutdownAndDeletesTheSwapFile) {
    testsupport::TempDir dir;
    int to_program = -1, from_program = -1;
    pid_t pid = start_waiting(dir.path(), to_program, from_program);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"korvante.tmp"});
    kill(pid, GetParam());
    // The shutdown still prints its lines: read them all.
    char c;
    while (read(from_program, &c, 1) == 1) {
    }
    close(from_program);
    int status = 0;
    waitpid(pid, &status, 0);
    close(to_program);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(dir.list().empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGINT, SIGTERM));

}  // namespace
