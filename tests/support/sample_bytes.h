#pragma once
// Samples given their bytes through the store, as the sound tests build them.
#include <cstdint>
#include <vector>

namespace testsupport {

// Writes the bytes into sample s from its start, chunk by chunk, and makes them its size.
void put_sample_bytes(int s, const std::vector<uint8_t>& bytes);

}  // namespace testsupport
