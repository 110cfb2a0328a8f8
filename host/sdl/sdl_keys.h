#pragma once
// The keyboard as a PC's: SDL's keys as set-1 scan codes, and the BIOS keys (scan code high,
// character low) the BIOS would store for them.
#include <SDL.h>

#include <cstdint>

namespace host {

// The set-1 make code of a key, 0 for keys a PC keyboard does not have.
uint8_t pc_scancode(SDL_Scancode key);
// The BIOS key of a key pressed with these modifiers; 0 when the BIOS stores none, or when
// the character comes from the text the key types (text_follows is then set). keypad: the
// key is on the numeric keypad, which types digits while Num Lock is on.
uint16_t bios_key(uint8_t make, SDL_Keymod mods, bool keypad, bool* text_follows);
// A typed character in the code page 437 of the screen font; 0 when it has none.
uint8_t cp437_of(uint32_t codepoint);

}  // namespace host
