#pragma once
// Times a pump over one second of card time in millisecond steps, the pump after each step.
#include <algorithm>
#include <chrono>

#include "pc/machine.h"

// Adds the second's pumping time to pumping and keeps the slowest call in worst (seconds).
template <class Pump>
void timepumpsecond(Pump pump, double& pumping, double& worst) {
    for (int ms = 0; ms < 1000; ++ms) {
        pc::wait_step();
        auto t0 = std::chrono::steady_clock::now();
        pump();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, took);
        pumping += took;
    }
}
