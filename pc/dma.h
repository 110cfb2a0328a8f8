#pragma once
// The 8237 DMA controller's channel 1, the one the sound cards use: single mask (port 0x0A),
// mode (0x0B), byte-pointer flip-flop (0x0C), address (0x02), count (0x03), page (0x83),
// auto-initialise, and the count read-back. The other channels are not wired.
#include <cstdint>

namespace pc {

// A device's side of channel 1: one byte in the direction the mode names (read: memory to
// the device; write: the device to memory). False when the channel is masked or programmed
// the other way. terminal reports the terminal count (the count passed 0).
bool dma_read_byte(uint8_t* byte, bool* terminal);
bool dma_write_byte(uint8_t byte, bool* terminal);

// Power on: channel 1 masked, its registers cleared, its ports mapped.
void reset_dma();

}  // namespace pc
