#pragma once
// The sound engine's state: what the card does, the play range, the SM walk, the audible
// position and the marker queue. sound/ owns it and writes it through sound/engine.h; the
// other folders read it here.
#include <cstdint>

enum RangeMode : int16_t { kRangeArea = 1, kRangeLoop, kRangeScreen, kRangeSample };

// The marker queue, entry 0 the head: kind (low 7 bits: 0 empty, 1 start..end, 2 wrapping;
// bit 7: not yet seen outside), start and end offsets in the ring, SM entry index.
constexpr int kMarks = 32;
// The SM walk's silent tail: not begun, or the bytes of silence that end it.
constexpr int16_t kSmNotStopping = 30001, kSmTailBytes = 16384;

struct EngineState {
    int16_t sndactive = 0;  // 1 while the card runs
    int16_t recording = 0, analyzing = 0;
    int16_t smplaying = 0;
    int16_t soundpaused = 0;
    int16_t playsmp = 0;  // slot being fed; -1 while an SM pause is fed
    int32_t playpos = 0;
    int32_t rangestart = 0, rangeend = 0;  // rangeend is the last byte fed, inclusive
    int32_t stoppos = 0, startclamp = 0;
    uint16_t leadin = 0;  // the bytes of silence the card started on
    int16_t silence = 0;
    int16_t smstop = kSmNotStopping;  // counts the silent tail down
    int16_t smidx = 0, smpos = 0;
    int16_t curplaysmp = -1;
    int32_t truepos = 0;
    uint16_t scopepos = 0;
    int16_t rangemode = kRangeScreen;
    int16_t markkind[kMarks] = {};
    uint16_t markstart[kMarks] = {}, markend[kMarks] = {};
    int16_t markidx[kMarks] = {};
    // 1 from RECORD until a signal has been found (with "Digitz.wait" on).
    int16_t waitsignal = 0;
};
extern const EngineState& engine;
