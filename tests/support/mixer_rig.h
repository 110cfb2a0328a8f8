#pragma once
// The sound rig with the sample store running and the SoundBlaster's driver started: samples
// made through the store, and the pump run on the virtual clock.
#include <cstdint>
#include <vector>

#include "support/program_state.h"
#include "support/run_program.h"
#include "support/sound_rig.h"

namespace testsupport {

// The silence the card started playing on: the sound begins this far into the tap.
size_t lead();

class MixerRig {
public:
    explicit MixerRig(pc::CardKind card = pc::CardKind::SoundBlaster);
    ~MixerRig();
    // A new sample of these bytes, shown whole in window 0.
    int sample(const std::vector<uint8_t>& bytes);
    // The pump and a millisecond of time, until the sound stops (or limit_ms passed).
    void pump_until_stopped(int limit_ms = 60000);
    // The pump and a millisecond of time, until the tap holds n bytes.
    void pump_until_tap(size_t n, int limit_ms = 60000);

    FreshProgram fresh;
    TempDir home;
    SoundRig rig;
};

}  // namespace testsupport
