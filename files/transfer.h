#pragma once
// One step of a file transfer, a block of the sample at a time: the status box's progress
// (redrawn when its figure changes), the debugmode traces around the store access, and the
// block stored or fetched.
#include <cstdint>

#include "store/vm.h"

// The bytes a step moves at most: 64 chunks.
constexpr int32_t kTransferBytes = 64 * kChunkBytes;

struct Transfer {
    int sample = 0;
    int32_t start = 0;               // the sample position of the transfer's first byte
    int64_t total = 0;               // the transfer's bytes, for the percentage
    const char* progress = nullptr;  // a format with the path and the percentage of done
    const char* path = nullptr;
    int shown = -1;  // the percentage on the status box
};

// The same between the store and an open file at its position, each byte copied once: -1 when
// the file failed.
int32_t transferread(Transfer& t, int64_t done, int handle, int32_t n);
int32_t transferwrite(Transfer& t, int64_t done, int handle, int32_t n);
// The same with the bytes made in place by fill (store/vm.h's vmfill).
int32_t transferfill(Transfer& t, int64_t done, int32_t n, const BlockFiller& fill);
// The same with the bytes handed to take where they lie (store/vm.h's vmeach).
int32_t transfereach(Transfer& t, int64_t done, int32_t n, const BlockTaker& take);
