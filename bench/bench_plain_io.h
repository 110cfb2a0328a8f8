#pragma once
// The plain operations the file and view benchmarks measure themselves against: a read of a
// file, a write of as many bytes, and cp, each timed in seconds; and the files they use.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

constexpr int64_t kMiB = 1 << 20;

template <typename F>
double seconds(F f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A file of bytes bytes of a wave around silence, written a MiB at a time.
inline void writewave(const std::string& path, int64_t bytes) {
    std::vector<uint8_t> block(kMiB);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(128 + (i % 64 < 32 ? i % 32 : 32 - i % 32));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int64_t at = 0; fd >= 0 && at < bytes; at += kMiB) {
        size_t n = size_t(std::min<int64_t>(kMiB, bytes - at));
        if (::write(fd, block.data(), n) != ssize_t(n)) std::abort();
    }
    if (fd < 0) std::abort();
    ::close(fd);
}

// Reads the whole file a MiB at a time.
inline double plainread(const std::string& path) {
    std::vector<uint8_t> block(kMiB);
    return seconds([&] {
        int fd = ::open(path.c_str(), O_RDONLY);
        while (::read(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    });
}

// Writes bytes bytes to a new file a MiB at a time, then removes it.
inline double plainwrite(const std::string& path, int64_t bytes) {
    std::vector<uint8_t> block(kMiB, 128);
    double s = seconds([&] {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int64_t at = 0; at < bytes; at += kMiB)
            if (::write(fd, block.data(), size_t(std::min<int64_t>(kMiB, bytes - at))) < 0) std::abort();
        ::close(fd);
    });
    ::unlink(path.c_str());
    return s;
}

// cp from to, then removes the copy.
inline double cp(const std::string& from, const std::string& to) {
    double s = seconds([&] {
        const char* argv[] = {"cp", from.c_str(), to.c_str(), nullptr};
        pid_t pid;
        if (::posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) std::abort();
        int status = 0;
        ::waitpid(pid, &status, 0);
    });
    ::unlink(to.c_str());
    return s;
}
