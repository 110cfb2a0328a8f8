#include "edit/stepbytes.h"

#include <algorithm>
#include <cstring>

#include "store/samples.h"
#include "store/vm.h"

namespace {

constexpr int kSampleChannel = 1, kChainChannel = 2;
constexpr uint64_t kHashStart = 14695981039346656037ull, kHashPrime = 1099511628211ull;

}  // namespace

bool transfer(Transfer how, int sample, int32_t at, const ChunkChain& chain, int32_t from, int32_t n) {
    const bool intosample = how == Transfer::Give || how == Transfer::Exchange;
    const bool intochain = how == Transfer::Keep || how == Transfer::Exchange;
    for (int32_t done = 0; done < n;) {
        int32_t left, chainleft;
        uint8_t* s = chunkaccess(kSampleChannel, sample + (intosample ? kWrite : 0), at + done, &left);
        uint8_t* c = chainaccess(kChainChannel, chain, from + done, intochain, &chainleft);
        if (!s || !c) return false;
        size_t run = size_t(std::min({left, chainleft, n - done}));
        switch (how) {
        case Transfer::Keep: std::memcpy(c, s, run); break;
        case Transfer::Give: std::memcpy(s, c, run); break;
        case Transfer::Exchange: std::swap_ranges(s, s + run, c); break;
        case Transfer::Compare:
            if (std::memcmp(s, c, run) != 0) return false;
            break;
        }
        done += int32_t(run);
    }
    return true;
}

uint64_t rangehash(int sample, int32_t at, int32_t n) {
    uint64_t h = kHashStart;
    for (int32_t done = 0; done < n;) {
        int32_t left;
        const uint8_t* s = chunkaccess(kSampleChannel, sample, at + done, &left);
        int32_t run = std::min(left, n - done);
        for (int32_t i = 0; i < run; ++i) h = (h ^ (s ? s[i] : kSilence)) * kHashPrime;
        done += run;
    }
    return h;
}
