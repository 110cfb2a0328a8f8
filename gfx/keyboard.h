#pragma once
// The keyboard: key codes (the character code 1..255, else 1000 + the BIOS scan code), the
// keymanager's table of held keys, and the keyboard mouse.
#include <cstdint>

struct KeyboardState {
    // 1 while the key with that scan code is held; written by the keymanager's interrupt routine.
    volatile uint8_t KeyDown[128] = {};
    // Set while the keyboard mouse moves: the main loop reads no keys then.
    int16_t KeyboardLock = 0;
    // The keyboard mouse's step in pixels a tick, growing while an arrow is held.
    int16_t KeyMouseStep = 19;
    // The scan code of the key that stopped a job while it stays held (0: none): the keymanager
    // keeps its repeats from the BIOS.
    uint8_t HeldStop = 0;
};

// Waits for a key and returns its key code.
uint16_t getkey();
// A long job's look at the keys between its runs: a waiting key is read, and true when it is Esc,
// which stops the job. Held down, Esc repeats: until it is let go those repeats are no keys, so
// that they neither close the stop's message nor reach the main loop.
bool escapestop();
void keystart();
void keystop();
// One keyboard-mouse step, once per timer tick without a mouse.
void kbdmouse();
