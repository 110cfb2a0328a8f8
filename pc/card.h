#pragma once
// The sound card slot of the virtual PC: the SoundBlaster (port 220h, interrupt 7), the
// Covox Sound Master II (port 220h, interrupt 7), or none.
#include <cstddef>
#include <cstdint>

namespace pc {

enum class CardKind { None, SoundBlaster, Covox };

// Puts the card the command line names into the slot, replacing the one there; must happen
// before the driver probes it.
void insert_card(CardKind kind);
CardKind card_kind();

// From the host's audio thread: runs the card for n byte times and gives what the speaker
// plays. Returns false (and fills speaker with silence) while the card moves nothing.
bool pull_card(uint8_t* speaker, size_t n);
// The rate of the card's current transfer, bytes a second; 0 while it moves nothing.
uint32_t card_rate();
// The rate the program asked for, told by the driver beside the time constant or divisor it
// writes: the card's next transfer runs at it, not at the rate the card's divider rounds to,
// so that a sound is heard (and recorded) at its own pitch. 0: the card's own rate.
void tell_card_rate(uint32_t bytes_per_second);
// What is plugged into the card's jacks: something that plays its sound, a signal for input.
bool card_output_heard();
bool card_input_connected();

}  // namespace pc
