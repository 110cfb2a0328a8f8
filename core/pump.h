#pragma once
// The program's background pump, installed at start-up behind model/pump.h: the host poll (or,
// between the slices of a long job, the host's work step), the timer-tick work and the sound
// engine.
#include "model/pump.h"

void corepump(PumpFrom from);
