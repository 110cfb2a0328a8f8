// The swap file never outlives the program, however it is ended, and no signal is lost: many
// copies at once, each sent its signal the moment it asks for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

struct CloseSignal {
    int number = 0;
    const char* name = "";
};
constexpr CloseSignal kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

constexpr int kCopies = 32;  // started together, the signals taken in turn
constexpr const char* kPrompt = "Press a key to continue...";
// Only a failure detector: a copy that says nothing for this long is taken to hang, and killed.
constexpr int kStallMs = 120000;

// One copy of the program, started with /D in its own folder, so that it stops at the prompt
// with its swap file made; its console is a pipe, its standard input one that stays open.
struct Copy {
    CloseSignal signal;
    testsupport::TempDir dir;
    pid_t pid = -1;
    int to_program = -1, from_program = -1;
    std::string said;
    bool signalled = false, ended = false;
    bool swap_file_at_prompt = false;
    int status = 0;
};

bool start(Copy& copy) {
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    copy.pid = fork();
    if (copy.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (chdir(copy.dir.path().c_str()) != 0) _exit(126);
        execl(KORVANTE_BINARY, KORVANTE_BINARY, "--headless", "/D", "/T", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    copy.to_program = in[1];
    copy.from_program = out[0];
    return copy.pid > 0;
}

// Takes what the copy printed; at the prompt it gets its signal at once.
void take_output(Copy& copy) {
    char bytes[4096];
    ssize_t n = read(copy.from_program, bytes, sizeof bytes);
    if (n <= 0) {
        copy.ended = true;
        return;
    }
    copy.said.append(bytes, size_t(n));
    if (copy.signalled || copy.said.find(kPrompt) == std::string::npos) return;
    copy.swap_file_at_prompt = copy.dir.list() == std::vector<std::string>{"korvante.tmp"};
    kill(copy.pid, copy.signal.number);
    copy.signalled = true;
}

// Reads every copy until its console closes; false when they all went quiet for kStallMs.
bool follow(std::vector<std::unique_ptr<Copy>>& copies) {
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Copy*> open;
        for (auto& c : copies)
            if (!c->ended) fds.push_back({c->from_program, POLLIN, 0}), open.push_back(c.get());
        if (fds.empty()) return true;
        if (poll(fds.data(), fds.size(), kStallMs) <= 0) return false;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents) take_output(*open[i]);
    }
}

TEST(Signals, EveryCopyEndsThroughItsShutdownAndDeletesItsSwapFile) {
    std::vector<std::unique_ptr<Copy>> copies;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<Copy>());
        copies.back()->signal = kSignals[size_t(i) % std::size(kSignals)];
        ASSERT_TRUE(start(*copies.back()));
    }
    bool all_ended = follow(copies);
    for (auto& c : copies) {
        if (!c->ended) kill(c->pid, SIGKILL);
        waitpid(c->pid, &c->status, 0);
        close(c->from_program);
        close(c->to_program);
    }
    ASSERT_TRUE(all_ended) << "a copy hangs";
    for (auto& c : copies) {
        SCOPED_TRACE(c->signal.name);
        EXPECT_TRUE(c->signalled) << c->said;
        EXPECT_TRUE(c->swap_file_at_prompt);
        // The shutdown's own lines are printed, as a quit does, and the status names the signal.
        EXPECT_NE(c->said.find("Reset: virtual memory manager"), std::string::npos) << c->said;
        EXPECT_TRUE(WIFEXITED(c->status));
        EXPECT_EQ(WEXITSTATUS(c->status), 128 + c->signal.number);
        EXPECT_TRUE(c->dir.list().empty());
    }
}

}  // namespace
