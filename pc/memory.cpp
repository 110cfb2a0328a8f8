#include "pc/memory.h"

#include <map>
#include <memory>

namespace pc {
namespace {

// The program's own image occupies the low memory; DOS hands out what lies above it.
constexpr uint16_t kArenaStart = 0x2000;
constexpr uint16_t kArenaEnd = 0xA000;

std::unique_ptr<uint8_t[]> memory(new uint8_t[kMemoryBytes]());
std::map<uint16_t, uint16_t> blocks;  // segment -> paragraphs

}  // namespace

uint8_t* physical(uint32_t address) { return memory.get() + (address & (kMemoryBytes - 1)); }
uint8_t* farptr(uint16_t segment, uint16_t offset) { return physical(uint32_t(segment) * 16 + offset); }
uint32_t address_of(const uint8_t* p) { return static_cast<uint32_t>(p - memory.get()); }
uint16_t segment_of(const uint8_t* p) { return static_cast<uint16_t>(address_of(p) >> 4); }

int dos_allocmem(uint16_t paragraphs, uint16_t* segment) {
    uint32_t at = kArenaStart;
    for (auto [seg, size] : blocks) {
        if (at + paragraphs <= seg) break;
        at = uint32_t(seg) + size;
    }
    if (at + paragraphs > kArenaEnd) return 8;
    blocks[static_cast<uint16_t>(at)] = paragraphs;
    *segment = static_cast<uint16_t>(at);
    return 0;
}

int dos_freemem(uint16_t segment) { return blocks.erase(segment) ? 0 : 9; }

void reset_memory() { blocks.clear(); }

}  // namespace pc
