#pragma once
// The effect units, one per effect button, each defined in the file of its family.
#include "edit/effect_engine.h"

// Volume, centring and filters.
extern const EffectUnit kSetVolume, kSlideVolume, kSmoothEnds, kMaximizeVolume;
extern const EffectUnit kMoveCenter, kAutoCenter;
extern const EffectUnit kAmigaPc, kBoostHigh, kHighPass, kLowPass, kDigFix;
