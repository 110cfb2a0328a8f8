#pragma once
// Digitizing: RECORD takes the card's input from the DMA ring into the active window's sample,
// optionally after waiting for a signal; ANALYZ runs the same input for the scope only.
#include <cstdint>

// 1 from RECORD until a signal has been found (with "Digitz.wait" on).

// RECORD after the command's checks (not the clipboard, rate within the recording limits):
// starts the card recording into window's sample. False, said, without a card (testing mode).
bool recordstart(int16_t window);
// ANALYZ after the same rate checks. False, said, without a card.
bool analyzestart();
// The pump while recording: moves what the card wrote, 512 bytes behind it, at most 4096 a call.
void digipump();
// At the end of a recording: the sample's new length, shown whole.
void recordfinish(int16_t slot);
