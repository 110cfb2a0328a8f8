#pragma once
// Extended memory: the machine's own memory beyond the first megabyte, which the store keeps
// sample chunks in while they fit. How much a program may still take is the least of what the
// kernel says is available, what the memory control group leaves under its limit, and the
// process's data limit.
#include <cstdint>

namespace pc {

// The bytes this process may still take, or 0 when it cannot tell.
int64_t xms_free_bytes();
// Tests stand in a machine with bytes free; a negative figure goes back to the real one.
void xms_set_free_bytes(long long bytes);
// The program took bytes more of the memory (gave them back when negative): a stand-in
// machine has that much less free, as the real one shows by itself.
void xms_took(int64_t bytes);

}  // namespace pc
