#pragma once
// Numbers handed out lowest first from 0 up to a limit: chunk table entries, swap-file slots
// and EMS pages. The pool knows one past the highest number in use, where the swap file ends.
#include <cstdint>
#include <iterator>
#include <set>

class NumberPool {
public:
    NumberPool() = default;
    explicit NumberPool(int32_t limit) : limit_(limit) {}
    // The lowest free number; -1 when every number below the limit is in use.
    int32_t take();
    void give(int32_t n);
    int32_t top() const { return top_; }
    int32_t free() const { return limit_ - inuse(); }
    int32_t inuse() const { return top_ - int32_t(freed_.size()); }

private:
    std::set<int32_t> freed_;  // free numbers below top_
    int32_t top_ = 0;
    int32_t limit_ = INT32_MAX;
};
