#pragma once
// The Scope and Spectr panels' contents: the oscilloscope of the sound passing through the
// DMA ring with its level meter, and the seven-band spectrum analyzer with its decaying peaks.
#include <cstdint>

struct ScopeMeter {
    // The level meter's held lowest and highest trace value (0..63, 32 after a reset), and the
    // calls left in which its end marks flash after the signal reached 0 or 63.
    int16_t scopelow = 32, scopehigh = 32, scopeclip = 0;
    // The reference waveform "Scope hold" locks on to; never reset.
    uint8_t scoperef[16] = {};
};
extern ScopeMeter meter;

// The level meter back to its rest, as every start of playing, recording or analysing does.
void scopemeterreset();
// Draws the trace from ring offset p and the level meter; p = -1 resets the meter and draws it.
void scopeview(int32_t p);
// The Scope panel's heading for idle, playing or the input.
void scopetitle();

// The Spectr panel: heading, axis, cleared peaks and bars.
void spectrumpanel();
// Measures the bands before ring offset p and draws the bars.
void spectrumview(int32_t p);
void spectrumbars();
// Once per clock tick: every peak sinks by 16.
void peakdecay();
