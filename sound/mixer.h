#pragma once
// The playback mixer: feeds the DMA ring from a sample's play range or from the SM order
// list, works out the audible position, and stops by itself after a silent tail.
#include <cstdint>

// Engine state.

// The marker queue, entry 0 the head: kind (low 7 bits: 0 empty, 1 start..end, 2 wrapping;
// bit 7: not yet seen outside), start and end offsets in the ring, SM entry index.

// What PLAY says when there is no card (testing mode).
extern const char* const kNoCardMessage;

// The silence the card starts on, a few milliseconds at any rate: short enough not to be
// heard as a delay, and the ring is filled behind it before the card starts.
constexpr uint32_t kLeadInUs = 2000;
uint16_t leadinbytes(uint16_t rate);

int16_t allocdmabuffer();
// Offset of the first byte of the fresh ring that is not 0x80, or -1.
int32_t bufcheck();
void setstep();
int16_t playstart(int16_t window);
// pause: an SM pause's length; kKeepPosition sets up the range again around the position
// playing (the range mode changed while it plays).
constexpr int32_t kKeepPosition = -999;
int16_t playsetup(int16_t slot, int32_t pause);
void playrange();
void playrestart();
void soundstop(int16_t finish);
// Before a command that must not run while the card works: 0 to go on, 1 to abandon.
int stopsound();
int16_t mixpump();
// Shows, once, the message of a feed that stopped the sound; the main loop calls it outside
// the pump.
void mixreport();
int16_t soundmode();
// The engine's line at cell (46, 58) in the status attribute; left alone while a dialog is open.
void statusline(const char* format, ...) __attribute__((format(printf, 1, 2)));
