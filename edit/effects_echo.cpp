// Echo and BlastEcho.
#include <algorithm>
#include <cstring>

#include "edit/effect_units.h"
#include "edit/interpolation.h"
#include "model/commands.h"
#include "model/dialogs.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace {

struct EchoState {
    int16_t magnitude = 0;
};

// B runs d bytes ahead of A in the same sample and A reads back what B wrote d bytes before:
// every echo carries its own echo. B writes every byte of its run, so the chunks an undo step
// holds are not copied first.
// 16 bits hold the centred byte times a magnitude of at most 250.
void echo(EffectState& e, Window& a, Window& b) {
    const int16_t magnitude = e.own<EchoState>().magnitude;
    eachahead(a, b, [magnitude](uint8_t x, uint8_t y) {
        int16_t v = int16_t(int16_t(x - 128) * magnitude);
        return clampbyte(int16_t(v / 100) + y);
    });
}

// The bytes past the old end that share its chunk may hold anything: they become silence,
// like the chunks the growth adds.
void silencetail(int sample, int32_t from, int32_t last) {
    int32_t remaining;
    if (uint8_t* p = chunkaccess(1, sample, from, &remaining, Access::Write))
        std::memset(p, kSilence, size_t(std::min(remaining, last - from + 1)));
}

Setup echosetup(EffectState& e) {
    int32_t n, magnitude, d;
    if (!prompt(&n, 0, "Number of echoes (0=indefinitely)", 0, 255)) return Setup::Stop;
    if (!prompt(&magnitude, 50, "Enter echo magnitude:", 0, 250)) return Setup::Stop;
    if (!prompt(&d, 4096, "Enter echo difference (bytes):", 0, 999999)) return Setup::Stop;
    int32_t last;
    if (n == 0) {
        if (!prompt(&last, 64000, "Maximum size for the sample (bytes):", 0, 999999)) return Setup::Stop;
        if (e.start + d > last) {
            msgbox("Maximum size of the sample too small for echo to be processed");
            return Setup::Stop;
        }
    } else {
        last = n * d + e.start + e.length;
    }
    e.own<EchoState>().magnitude = int16_t(magnitude);
    e.A = Stream{e.sample, e.start, e.start, last - d, 1, true};
    e.B = Stream{e.sample, e.start + d, e.start + d, last, 1};
    if (toosmall(e)) return Setup::Go;
    // The growth takes chunks as B reaches them; the engine cuts Size back to what it holds
    // when they run out.
    SampleSlot& s = store.SampleTable[e.sample];
    if (s.Size < last) {
        silencetail(e.sample, s.Size, last);
        smpsetsize(e.sample, last);
    }
    return Setup::Go;
}

// A reads the range as it was, a little ahead of B, which averages its own bytes with them.
Setup blastsetup(EffectState& e) {
    e.A.readonly = true;
    e.B.dir = 1;
    interpolationstart(e, 1, 510, true);
    return Setup::Go;
}

}  // namespace

const EffectUnit kEcho{kCmdEcho, echosetup, echo, nullptr, Writes::Ahead};
const EffectUnit kBlastEcho{kCmdBlastEcho, blastsetup, forwardinterpolation, nullptr, Writes::Behind};
