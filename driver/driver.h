#pragma once
// The card-independent sound driver: start-up and shut-down of the card, starting and
// stopping its transfer over the DMA ring, the ring position, and the stepped copy and fill
// that feed the ring.
#include <cstdint>

#include "driver/zstate.h"

// How the card's start went: ready, it did not answer at that address, or its interrupt did
// not arrive.
enum class CardStart { Ready, NoAnswer, NoInterrupt };
CardStart zinit(int16_t card, uint16_t port, int16_t irq);
void zexit();
// What a transfer does with the ring, at zrate: the card plays it, or records into it. Both
// do nothing unless zinit ran (testing mode has no card to touch).
enum class Direction : uint8_t { Playback, Record };
void zsoundon(Direction direction);
void zsoundoff();
// Refreshes zdmapos, zfree and zdebug.
void zupdate();

// What the sound engine sets before and during a transfer; the driver's state is written only
// here and by the driver itself.
// The DMA ring the card moves from now on, in memory the caller took; filled with silence.
void zusering(uint8_t* ring);
// The card's rate for the next zsoundon, and the 16.16 source step the stepped copy takes.
void zsetrate(uint16_t rate, uint32_t step);
// The ring silenced and its positions started over: nothing free, the card's position at the
// start and the engine's at writepos.
void zringrestart(uint16_t writepos);
// The engine's position moved on by count bytes round the ring.
void zadvance(uint16_t count);
// SoundBlaster: the speaker on (1) or off (0) while recording.
void zsetpassthru(uint8_t on);

// Stepped copy into the ring at destination (inside zbuffer): stores dcount + 1 bytes unless
// the scount source bytes run out first; sets zwritten and zconsumed, keeps zstepacc.
void zmixcopy(uint8_t* destination, const uint8_t* source, uint16_t dcount, int32_t scount);
// The same stepping, storing value.
void zmixfill(uint8_t* destination, uint8_t value, uint16_t dcount, int32_t scount);

// Raises zpeaks[0..6] from the sound before ring offset p: each band correlates the ring with
// a square wave of period 2, 4, ... 128 samples and keeps the largest of a few windows.
void zbands(const uint8_t* buffer, int32_t p);
// Every band's peak lowered by step, none below 0 (255 clears them).
void zlowerpeaks(uint8_t step);
