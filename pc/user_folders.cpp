#include "pc/user_folders.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace pc {
namespace {

constexpr int kAnswerMs = 1000;
constexpr size_t kLongestAnswer = 4096;

// What the child printed until it closed its output, at most kLongestAnswer bytes; false when
// it took longer than kAnswerMs in all.
bool readanswer(int from, std::string& answer) {
    char buffer[512];
    for (int waited = 0; answer.size() < kLongestAnswer;) {
        pollfd p{from, POLLIN, 0};
        constexpr int kStepMs = 50;
        int ready = ::poll(&p, 1, kStepMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0 && (waited += kStepMs) >= kAnswerMs) return false;
        if (ready <= 0) continue;
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        answer.append(buffer, size_t(n));
    }
    return true;
}

}  // namespace

// Run with its arguments as they are, never through a shell, so that nothing in the kind can
// change what runs; its input and errors go nowhere.
std::string user_folder(const char* kind) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    std::string which = kind;
    char* argv[] = {program, which.data(), nullptr};
    pid_t child = -1;
    int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string answer;
    bool answered = spawned == 0 && readanswer(out[0], answer);
    ::close(out[0]);
    if (spawned != 0) return "";
    if (!answered) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    struct stat st;
    if (answer.empty() || answer[0] != '/' || ::stat(answer.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return answer;
}

}  // namespace pc
