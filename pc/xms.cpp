#include "pc/xms.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace pc {

namespace {

constexpr int64_t kUnknown = INT64_MAX;
long long standin = -1;
int64_t taken = 0;  // by the program, which a stand-in has less free

// The first number in the file, or kUnknown ("max" and a missing file alike).
int64_t numberin(const std::string& path) {
    std::ifstream in(path);
    long long n = 0;
    return in >> n ? int64_t(n) : kUnknown;
}

// The figure of a "Name: N kB" line of a file of them.
int64_t kibfigure(const char* path, const std::string& name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size(), name) == 0) return int64_t(std::stoll(line.substr(name.size()))) * 1024;
    return kUnknown;
}

// Limit less usage of the group named by one line of /proc/self/cgroup, version 2 ("0::/path")
// or the version 1 memory controller ("N:memory:/path"); a group whose own folder is not
// visible (a container shows its group as the root) is looked for at the root.
int64_t groupleft() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    int64_t left = kUnknown;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':'), second = line.find(':', colon + 1);
        if (colon == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(colon + 1, second - colon - 1), path = line.substr(second + 1);
        std::string base, limit, usage;
        if (controllers.empty())
            base = "/sys/fs/cgroup", limit = "/memory.max", usage = "/memory.current";
        else if (controllers == "memory")
            base = "/sys/fs/cgroup/memory", limit = "/memory.limit_in_bytes", usage = "/memory.usage_in_bytes";
        else
            continue;
        for (const std::string& folder : {base + path, base}) {
            const int64_t max = numberin(folder + limit);
            if (max == kUnknown) continue;
            left = std::min(left, std::max<int64_t>(0, max - std::min(max, numberin(folder + usage))));
            break;
        }
    }
    return left;
}

int64_t dataleft() {
    rlimit r{};
    if (::getrlimit(RLIMIT_DATA, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return kUnknown;
    const int64_t limit = int64_t(std::min<rlim_t>(r.rlim_cur, rlim_t(kUnknown)));
    const int64_t used = kibfigure("/proc/self/status", "VmData:");
    return used == kUnknown ? limit : std::max<int64_t>(0, limit - used);
}

}  // namespace

int64_t xms_free_bytes() {
    if (standin >= 0) return std::max<int64_t>(0, standin - taken);
    const int64_t free = std::min({kibfigure("/proc/meminfo", "MemAvailable:"), groupleft(), dataleft()});
    return free == kUnknown ? 0 : free;
}

void xms_set_free_bytes(long long bytes) { standin = bytes; }

void xms_took(int64_t bytes) { taken += bytes; }

}  // namespace pc
