#include "edit/effects.h"

#include "edit/effect_units.h"
#include "model/commands.h"

namespace {

const EffectUnit* const kUnits[] = {
    &kSetVolume, &kSlideVolume, &kSmoothEnds, &kMaximizeVolume, &kMoveCenter, &kAutoCenter, &kAmigaPc,  &kBoostHigh,
    &kHighPass,  &kLowPass,     &kDigFix,     &kResample,       &kHalve,      &kDouble,     &kReverse,  &kMakeMajor,
    &kMakeMinor, &kMakeCustom,  &kEcho,       &kBlastEcho,      &kReverb,     &kFlanging,   &kRobotize, &kCrossFade,
};

}  // namespace

bool iseffect(int16_t id) { return id >= kCmdFirstEffect && id <= kCmdLastEffect; }

int effectcommand(int16_t id) {
    if (!iseffect(id)) return -1;
    // An effect id without a unit of its own reaches the engine without an operation.
    EffectUnit unit{id, nullptr, nullptr, nullptr};
    for (const EffectUnit* u : kUnits)
        if (u->id == id) unit = *u;
    runeffect(unit);
    return 0;
}
