#pragma once
// What sound/ keeps between calls beside the scope meter, and the reset of both (the engine's
// record is model/'s to reset).

struct SoundState {
    // The SM string's lap now playing has fed a byte (a pause's too).
    bool lapfed = false;
    // A feed that could not reach its bytes stops the sound; the message waits for mixreport,
    // since a box opened inside the pump would run it again while it waits.
    const char* mixfault = nullptr;
    // The missing output device was told once.
    bool saidnooutput = false;
};
extern SoundState soundstate;

void resetsound();
