#pragma once
// Expanded memory (int 67h functions 41h..45h), emulated in ordinary memory with a fixed
// number of 16,384-byte pages. Functions return the status the driver puts in AH (0 = ok).
#include <cstdint>

namespace pc {

constexpr uint16_t kEmsPageBytes = 16384;
constexpr uint16_t kEmsFrameSegment = 0xD000;

uint8_t ems_get_frame(uint16_t* segment);                                        // 41h
uint8_t ems_unallocated_pages(uint16_t* unallocated, uint16_t* total);           // 42h
uint8_t ems_allocate(uint16_t pages, uint16_t* handle);                          // 43h
uint8_t ems_map(uint8_t physical_page, uint16_t logical_page, uint16_t handle);  // 44h
uint8_t ems_deallocate(uint16_t handle);                                         // 45h

// The bytes seen through physical page 0..3 of the frame: the logical page mapped there.
uint8_t* ems_frame_page(int physical_page);

// The emulated board's page count (1024 unless a test sets another); frees everything.
void ems_reset(uint16_t total_pages = 1024);

}  // namespace pc
