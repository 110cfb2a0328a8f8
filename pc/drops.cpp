#include "pc/drops.h"

#include <deque>
#include <utility>

namespace pc {
namespace {
std::deque<std::string> dropped;
}  // namespace

void drop_path(std::string path) { dropped.push_back(std::move(path)); }

bool take_drop(std::string& path) {
    if (dropped.empty()) return false;
    path = std::move(dropped.front());
    dropped.pop_front();
    return true;
}

}  // namespace pc
