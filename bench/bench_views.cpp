// The whole-screen redraw beside a memset of the frame (x_memset), and the full redraw of a
// sample window at VIEW ALL (592 columns over every chunk) of a sample of 16 MiB, 256 MiB and
// 1 GiB in the store (in memory where it fits), on a warm cache, beside a plain read of a file of as many bytes
// (x_read).
#include <benchmark/benchmark.h>

#include "bench/bench_baseline.h"
#include "bench/bench_plain_io.h"
#include "bench/bench_store_rig.h"
#include "files/diskbox.h"
#include "gfx/state.h"
#include "gfx/video.h"
#include "model/app.h"
#include "pc/dos.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/windows.h"

namespace {

constexpr int64_t kFrameBytes = 640 * 800;  // the VGA screen, a byte a pixel

// A VGA screen and the store in a temporary home, the sample shown in the lower window.
struct Screen {
    BenchStoreRig rig;
    int sample = -1;
    int64_t bytes = 0;

    Screen() {
        pc::dos_chdir(rig.dir);
        resetgfx();
        vidinit(2);
        setpalette(0);
        if (!smpclip()) std::abort();
        sample = smpnew();
        SampleSlot& slot = store.SampleTable[sample];
        slot.Name = slot.FileName = "BIG.SMP";
        app.WindowSample[0] = kNoSample;
        app.WindowSample[1] = int16_t(sample);
        app.ActiveWindow = 1;
        diskscan();
    }
    // The sample grown to size bytes of a ramp, at VIEW ALL.
    void grow(int64_t size) {
        std::vector<uint8_t> block(kMiB);
        for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
        for (int64_t at = bytes; at < size; at += kMiB)
            if (vmput(sample, int32_t(at), block.data(), int32_t(kMiB)) != kMiB) std::abort();
        bytes = size;
        store.SampleTable[sample].Size = int32_t(size);
        smpview(sample);
    }
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_redrawall(benchmark::State& state) {
    Screen& s = screen();
    if (s.bytes == 0) s.grow(16 * kMiB);
    for (auto _ : state) redrawall();
    besideplain(state, "x_memset", plainbytes(Plain::Memset, kFrameBytes));
}
BENCHMARK(BM_redrawall)->Unit(benchmark::kMillisecond);

void BM_windraw_view_all(benchmark::State& state) {
    Screen& s = screen();
    const int64_t bytes = state.range(0) * kMiB;
    s.grow(bytes);
    std::string file = s.rig.dir + "/plain.bin";
    writewave(file, bytes);
    windraw(1);  // the cache warm
    double plain = 0;
    for (auto _ : state) {
        state.SetIterationTime(seconds([&] { windraw(1); }));
        benchmark::DoNotOptimize(store.SampleTable[s.sample].DispEnd);
        plain += plainread(file);
    }
    ::unlink(file.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    besideplain(state, "x_read", plain / double(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_windraw_view_all)->Arg(16)->Arg(256)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
