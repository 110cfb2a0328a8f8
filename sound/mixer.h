#pragma once
// The playback mixer: feeds the DMA ring from a sample's play range or from the SM order
// list, works out the audible position, and stops by itself after a silent tail.
#include <cstdint>

#include "driver/driver.h"

// Engine state.

// The marker queue, entry 0 the head: kind (low 7 bits: 0 empty, 1 start..end, 2 wrapping;
// bit 7: not yet seen outside), start and end offsets in the ring, SM entry index.

// What PLAY says when there is no card (testing mode).
extern const char* const kNoCardMessage;

// The silence the card starts on, a few milliseconds at any rate: short enough not to be
// heard as a delay, and the ring is filled behind it before the card starts.
constexpr uint32_t kLeadInUs = 2000;
uint16_t leadinbytes(uint16_t rate);
constexpr uint16_t kRestartLeadIn = 1;

// Gives the driver its ring, at start-up; false when the memory cannot be had.
bool allocdmabuffer();
// Offset of the first byte of the fresh ring that is not 0x80, or -1.
int32_t bufcheck();
void setstep();
// Starts playing window's sample (window -1: the SM list); false when nothing can play: no
// card (said), an empty list, sample or range.
bool playstart(int16_t window);
// Sets up the range of slot to play; false when it has nothing to play. pause: an SM pause's
// length; kKeepPosition sets up the range again around the position playing (the range mode
// changed while it plays). fromcursor: a sample started afresh (not in an SM list) starts at
// its cursor within the range, not at the range's start.
constexpr int32_t kKeepPosition = -999;
bool playsetup(int16_t slot, int32_t pause, bool fromcursor = false);
void playrange();
// Playing goes on from the window's cursor with the current range and rate, with no lead-in:
// the ring is filled before the card starts again, so nothing but the stop itself is missed.
void playrestart();
void soundstop(int16_t finish);
// Before a command that must not run while the card works: the command goes on, or is
// abandoned (the user would not have the recording stopped).
enum class Stopped { GoOn, Abandon };
Stopped stopsound();
// The end of every command: a playback that stopsound paused goes on, once.
void soundresume();
// STOP and HALT: the sound stops and a pause is forgotten.
void playstop(int16_t finish);
// The card now takes input: a paused playback is given up, or resuming it at the end of the
// command would end the input at once.
void forgetpause();
// A prompt's answer moved the cursor of window w: playing, if it was, goes on from there.
void playfromcursor(int16_t window);
// The rate changed while playing: the sound goes on from the audible position at the new rate.
void playatnewrate();
// The range mode's buttons: playing, if it was, starts again in the new range.
void setrangemode(int16_t mode, int16_t window);
// The pass-through toggle: whether the input is heard while recording.
void togglepassthru();
// The SM list was parsed again: the walk starts from its first entry.
void smrewind();
// Sample slot s was removed: the engine stops feeding it, or follows the slots down.
void smslotremoved(int16_t s, bool named);
void mixpump();
// Shows, once, the message of a feed that stopped the sound; the main loop calls it outside
// the pump.
void mixreport();
// The direction the card starts in: recording while the digitizer runs, else playing.
Direction soundmode();
// The engine's line at cell (46, 58) in the status attribute; left alone while a dialog is open.
void statusline(const char* format, ...) __attribute__((format(printf, 1, 2)));
