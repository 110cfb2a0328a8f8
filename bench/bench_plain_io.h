#pragma once
// The plain operations the file and view benchmarks measure themselves against: a read of a
// file, a write of as many bytes, and cp, each timed in seconds; the files they use; and the
// median both sides of a comparison are given as.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// On a shared machine a mean takes in whatever else ran meanwhile, and a best-of takes in none
// of it: both sides of a comparison are medians of as many runs.
inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n == 0 ? 0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// Waits until the file's bytes are on the disk, as a save does before it is done.
inline void syncfile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) std::abort();
    ::close(fd);
}

// A file of bytes bytes of a wave around silence, written a MiB at a time and synced, so that
// the disk is not still busy with it when the first timed run writes its own file.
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
    syncfile(path);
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

// Writes bytes bytes to a new file a MiB at a time and syncs it, as a save does, then removes it.
inline double plainwrite(const std::string& path, int64_t bytes) {
    std::vector<uint8_t> block(kMiB, 128);
    double s = seconds([&] {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int64_t at = 0; at < bytes; at += kMiB)
            if (::write(fd, block.data(), size_t(std::min<int64_t>(kMiB, bytes - at))) < 0) std::abort();
        if (::fsync(fd) != 0) std::abort();
        ::close(fd);
    });
    ::unlink(path.c_str());
    return s;
}

// Runs the command line argv (its program found on the PATH) and waits for it.
inline void runcommand(const std::vector<const char*>& argv) {
    std::vector<const char*> line(argv);
    line.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, line[0], nullptr, nullptr, const_cast<char**>(line.data()), environ) != 0) std::abort();
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// cp from to, then a sync of the copy (a save syncs too), then removes the copy.
inline double cp(const std::string& from, const std::string& to) {
    double s = seconds([&] {
        runcommand({"cp", from.c_str(), to.c_str()});
        syncfile(to);
    });
    ::unlink(to.c_str());
    return s;
}

// A WAV file of frames frames of mono at 22,050 Hz, a wave around silence, in 16 or 8 bits.
inline void writewav(const std::string& path, int64_t frames, int bits) {
    auto le = [](std::vector<uint8_t>& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t width = uint32_t(bits / 8), data = uint32_t(frames) * width, rate = 22050;
    std::vector<uint8_t> head;
    for (char c : std::string("RIFF")) head.push_back(uint8_t(c));
    le(head, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) head.push_back(uint8_t(c));
    le(head, 16, 4), le(head, 1, 2), le(head, 1, 2), le(head, rate, 4), le(head, rate * width, 4), le(head, width, 2),
        le(head, uint32_t(bits), 2);
    for (char c : std::string("data")) head.push_back(uint8_t(c));
    le(head, data, 4);
    std::vector<uint8_t> block;
    for (size_t i = 0; block.size() < size_t(kMiB); ++i) {
        const int wave = int(i % 64) - 32;
        if (bits == 8)
            block.push_back(uint8_t(128 + wave));
        else
            le(block, uint32_t(uint16_t(wave * 900)), 2);
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, head.data(), head.size()) != ssize_t(head.size())) std::abort();
    for (int64_t at = 0; at < int64_t(data); at += int64_t(block.size())) {
        size_t n = size_t(std::min<int64_t>(int64_t(block.size()), int64_t(data) - at));
        if (::write(fd, block.data(), n) != ssize_t(n)) std::abort();
    }
    ::close(fd);
    syncfile(path);
}
