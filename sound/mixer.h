#pragma once
// The playback mixer: feeds the DMA ring from a sample's play range or from the SM order
// list, works out the audible position, and stops by itself after a silent tail.
#include <cstdint>

// Engine state.
extern int16_t sndactive;  // 1 while the card runs
extern int16_t recording, analyzing;
extern int16_t smplaying;
extern int16_t soundpaused;
extern int16_t playsmp;  // slot being fed; -1 while an SM pause is fed
extern int32_t playpos;
extern int32_t rangestart, rangeend;  // rangeend is the last byte fed, inclusive
extern int32_t stoppos, startclamp;
extern int16_t silence;
extern int16_t smstop;  // 30001: not stopping; counts the silent tail down
extern int16_t smidx, smpos;
extern int16_t curplaysmp;
extern int32_t truepos;
extern uint16_t scopepos;
// 1 " Area ", 2 " Loop ", 3 "Screen", 4 "Sample".
extern int16_t rangemode;

// The marker queue, entry 0 the head: kind (low 7 bits: 0 empty, 1 start..end, 2 wrapping;
// bit 7: not yet seen outside), start and end offsets in the ring, SM entry index.
constexpr int kMarks = 32;
extern int16_t markkind[kMarks];
extern uint16_t markstart[kMarks], markend[kMarks];
extern int16_t markidx[kMarks];

// What PLAY says when there is no card (testing mode).
extern const char* const kNoCardMessage;

int16_t allocdmabuffer();
// Offset of the first byte of the fresh ring that is not 0x80, or -1.
int32_t bufcheck();
void setstep();
int16_t playstart(int16_t window);
int16_t playsetup(int16_t slot, int32_t pause);
void playrange();
void playrestart();
void soundstop(int16_t finish);
int16_t mixpump();
// Shows, once, the message of a feed that stopped the sound; the main loop calls it outside
// the pump.
void mixreport();
int16_t soundmode();
// The engine's line at cell (46, 58) in the status attribute; left alone while a dialog is open.
void statusline(const char* format, ...) __attribute__((format(printf, 1, 2)));
