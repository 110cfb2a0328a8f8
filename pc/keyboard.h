#pragma once
// The keyboard: scan codes (PC set 1) on port 0x60 with interrupt line 1 (a routine that keeps a
// byte from the BIOS takes it with bit 7 of port 0x61, set then cleared), the BIOS's default
// interrupt 9 handler that fills its type-ahead buffer, and the BIOS keyboard services the
// program calls (int 16h). A BIOS key is a word: scan code in the high byte, character low.
#include <cstdint>

namespace pc {

// From the host: one byte from the keyboard (a make code, or a break code with bit 7 set)
// and the BIOS key the BIOS stores for it (0: none).
void keyboard_input(uint8_t scan, uint16_t bios_key);
// All bytes from the keyboard have been taken by the interrupt routines.
bool keyboard_idle();

// Int 16h function 0: waits for a key and removes it from the buffer.
uint16_t bios_readkey();
// Int 16h function 1: whether a key waits (and which), without removing it.
bool bios_keyready(uint16_t* key = nullptr);
// Int 16h function 5: puts a key into the buffer; false when it is full.
bool bios_stuffkey(uint16_t key);

// Power on: an empty buffer, the BIOS handler on vector 9, port 0x60 mapped.
void reset_keyboard();

}  // namespace pc
