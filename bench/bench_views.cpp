// The whole-screen redraw, in milliseconds beside a memset of the frame (x_memset), and the
// full redraw of a sample window showing a 16 MiB sample on the swap file at VIEW ALL (592
// columns over every chunk), beside a plain read of the sample's bytes (x_read).
#include <benchmark/benchmark.h>

#include "bench/bench_baseline.h"
#include "bench/bench_store_rig.h"
#include "core/state.h"
#include "files/diskbox.h"
#include "gfx/video.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/windows.h"

namespace {

constexpr int32_t kSampleBytes = kChunks * kChunkBytes;
constexpr int64_t kFrameBytes = 640 * 800;  // the VGA screen, a byte a pixel

// A VGA screen and the store in a temporary home, one sample spanning every chunk (the
// chunk table holds 16 MiB, so that sample takes the first slot) shown in the lower window.
struct Screen {
    BenchStoreRig rig;
    int sample = -1;

    Screen() {
        pc::dos_chdir(rig.dir);
        video = VideoState{};
        vidinit(2);
        setpalette(0);
        sample = smpnew();
        fillsample(sample, kSampleBytes, [](int32_t at) { return uint8_t(at * 7); });
        SampleSlot& slot = SampleTable[sample];
        slot.Size = kSampleBytes;
        slot.Name = slot.FileName = "BIG.SMP";
        smpview(sample);
        WindowSample[0] = kNoSample;
        WindowSample[1] = int16_t(sample);
        ActiveWindow = 1;
        diskscan();
    }
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_redrawall(benchmark::State& state) {
    screen();
    for (auto _ : state) redrawall();
    besideplain(state, "x_memset", plainbytes(Plain::Memset, kFrameBytes));
}
BENCHMARK(BM_redrawall)->Unit(benchmark::kMillisecond);

void BM_windraw_16MiB_swap_view_all(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        windraw(1);
        benchmark::DoNotOptimize(SampleTable[s.sample].DispEnd);
    }
    besideplain(state, "x_read", plainbytes(Plain::Read, kSampleBytes));
}
BENCHMARK(BM_windraw_16MiB_swap_view_all)->Unit(benchmark::kMillisecond);

}  // namespace
