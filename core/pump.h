#pragma once
// The program's background pump, installed at start-up behind model/pump.h: the host poll, the
// timer-tick work and the sound engine.
void corepump();
