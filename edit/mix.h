#pragma once
// MIX: the clipboard's bytes mixed into the active window's sample from Pos on.
#include <cstdint>

// The volumes in percent, 0..999, applied to the clipboard's and to the sample's bytes.

// The marker of the internal form the chords use: both volumes 50 for the time of the mix,
// and the sample's Pos set to 0 first.
constexpr int16_t kMixInternal = 999;

// The MIX command (404) or, with kMixInternal, its internal form. 0 when it ran to the end,
// -1 when it stopped (nothing to mix, ESC, out of memory). Ends without the trim.
int mix(int16_t arg);
