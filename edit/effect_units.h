#pragma once
// The effect units, one per effect button, each defined in the file of its family.
#include "edit/effect_walks.h"

// Volume, centring and filters.
extern const EffectUnit kSetVolume, kSlideVolume, kSmoothEnds, kMaximizeVolume;
extern const EffectUnit kMoveCenter, kAutoCenter;
extern const EffectUnit kAmigaPc, kBoostHigh, kHighPass, kLowPass, kDigFix;

// Pitch, time and chords.
extern const EffectUnit kResample, kHalve, kDouble, kReverse;
extern const EffectUnit kMakeMajor, kMakeMinor, kMakeCustom;

// Echo, reverb and modulation.
extern const EffectUnit kEcho, kBlastEcho, kReverb, kFlanging, kRobotize, kCrossFade;
