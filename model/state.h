#pragma once
// The shared records back in their start-up state (core/state.h resets every folder in turn).
void resetmodel();
