#pragma once
// How a command was given: the dispatcher's type argument.
#include <cstdint>

enum : int16_t { kTypeOther = 0, kTypeLeft = 1, kTypeRight = 2, kTypeNoAsk = 9 };
