#include "pc/ems.h"

#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace pc {
namespace {

struct Handle {
    std::vector<uint8_t> pages;  // pages x 16384 bytes
    uint16_t count = 0;
};

uint16_t total = 1024;
uint16_t allocated = 0;
uint16_t next_handle = 1;
std::map<uint16_t, Handle> handles;
// Unmapped frame pages show this page of open bus.
std::array<uint8_t, kEmsPageBytes> unmapped{};
std::array<uint8_t*, 4> frame{unmapped.data(), unmapped.data(), unmapped.data(), unmapped.data()};

constexpr uint8_t kBadHandle = 0x83, kNotEnoughPages = 0x88, kBadLogical = 0x8A, kBadPhysical = 0x8B;

}  // namespace

uint8_t ems_get_frame(uint16_t* segment) {
    *segment = kEmsFrameSegment;
    return 0;
}

uint8_t ems_unallocated_pages(uint16_t* unallocated, uint16_t* total_pages) {
    *unallocated = static_cast<uint16_t>(total - allocated);
    *total_pages = total;
    return 0;
}

uint8_t ems_allocate(uint16_t pages, uint16_t* handle) {
    if (pages > total - allocated) return kNotEnoughPages;
    Handle& h = handles[next_handle];
    h.count = pages;
    h.pages.assign(std::size_t(pages) * kEmsPageBytes, 0);
    allocated = static_cast<uint16_t>(allocated + pages);
    *handle = next_handle++;
    return 0;
}

uint8_t ems_map(uint8_t physical_page, uint16_t logical_page, uint16_t handle) {
    auto it = handles.find(handle);
    if (it == handles.end()) return kBadHandle;
    if (physical_page > 3) return kBadPhysical;
    if (logical_page >= it->second.count) return kBadLogical;
    frame[physical_page] = it->second.pages.data() + std::size_t(logical_page) * kEmsPageBytes;
    return 0;
}

uint8_t ems_deallocate(uint16_t handle) {
    auto it = handles.find(handle);
    if (it == handles.end()) return kBadHandle;
    for (auto& f : frame) {
        const uint8_t* base = it->second.pages.data();
        if (f >= base && f < base + it->second.pages.size()) f = unmapped.data();
    }
    allocated = static_cast<uint16_t>(allocated - it->second.count);
    handles.erase(it);
    return 0;
}

uint8_t* ems_frame_page(int physical_page) { return frame[physical_page & 3]; }

void ems_reset(uint16_t total_pages) {
    handles.clear();
    frame.fill(unmapped.data());
    total = total_pages;
    allocated = 0;
    next_handle = 1;
}

}  // namespace pc
