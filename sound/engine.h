#pragma once
// The engine's record as sound/ writes it; the other folders read it through model/engine.h,
// which gives them no way to write it.
#include "model/engine.h"

extern EngineState soundengine;
