/*
 * Numbers below top_ are in use unless freed_ holds them, so take fills the lowest gap before
 * raising top_.
 */
#include "store/numberpool.h"

int32_t NumberPool::take() {
    if (!freed_.empty()) {
        int32_t n = *freed_.begin();
        freed_.erase(freed_.begin());
        return n;
    }
    return top_ < limit_ ? top_++ : -1;
}

void NumberPool::give(int32_t n) {
    if (n < 0 || n >= top_ || freed_.count(n)) return;
    if (n != top_ - 1) {
        freed_.insert(n);
        return;
    }
    --top_;
    // With 2 and 3 freed, giving back 4 lowers top_ from 5 to 2.
    while (!freed_.empty() && *freed_.rbegin() == top_ - 1) {
        freed_.erase(std::prev(freed_.end()));
        --top_;
    }
}
