#pragma once
// The first megabyte of the PC's address space, and DOS's memory blocks (int 21h 48h/49h)
// in the conventional memory the program did not occupy.
#include <cstdint>

namespace pc {

constexpr uint32_t kMemoryBytes = 0x100000;

uint8_t* physical(uint32_t address);  // address below 1 MiB
uint8_t* farptr(uint16_t segment, uint16_t offset);
// The segment a pointer into the address space lies in, with its offset as small as possible.
uint16_t segment_of(const uint8_t* p);
uint32_t address_of(const uint8_t* p);

// Returns 0 and the block's segment, or 8 (not enough memory).
int dos_allocmem(uint16_t paragraphs, uint16_t* segment);
// Returns 0, or 9 (not a block).
int dos_freemem(uint16_t segment);

// Back to an empty arena (tests, and a fresh start).
void reset_memory();

}  // namespace pc
