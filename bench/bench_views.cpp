// The whole-screen redraw, and the full redraw of a sample window showing a 16 MiB sample on
// the swap file at VIEW ALL (592 columns over every chunk), in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/state.h"
#include "files/diskbox.h"
#include "gfx/video.h"
#include "host/headless/headless_host.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "store/samples.h"
#include "store/vm.h"
#include "views/screen.h"
#include "views/windows.h"

namespace {

constexpr int32_t kSampleBytes = kChunks * kChunkBytes;

// A VGA screen and the store in a temporary home, one sample spanning every chunk (the
// chunk table holds 16 MiB, so that sample takes the first slot) shown in the lower window.
struct Screen {
    host::HeadlessHost host;
    std::string dir;
    int sample = -1;

    Screen() {
        pc::set_host(&host);
        pc::boot();
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvante-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        Homedir = dir + "/";
        pc::dos_chdir(dir);
        video = VideoState{};
        vidinit(2);
        setpalette(0);
        SampleTable[kNoSample].Header.setRate(13000);
        if (vminit(false) != 0) std::abort();
        sample = smpnew();
        for (int32_t at = 0; at < kSampleBytes;) {
            int32_t remaining;
            uint8_t* p = chunkaccess(1, sample + kWrite, at, &remaining);
            if (!p) std::abort();
            for (int32_t i = 0; i < remaining; ++i) p[i] = uint8_t((at + i) * 7);
            at += remaining;
        }
        SampleSlot& slot = SampleTable[sample];
        slot.Size = kSampleBytes;
        slot.Name = slot.FileName = "BIG.SMP";
        smpview(sample);
        WindowSample[0] = kNoSample;
        WindowSample[1] = int16_t(sample);
        ActiveWindow = 1;
        diskscan();
    }
    ~Screen() {
        vmdone();
        std::filesystem::remove_all(dir);
        pc::set_host(nullptr);
    }
};

Screen& screen() {
    static Screen s;
    return s;
}

void BM_redrawall(benchmark::State& state) {
    screen();
    for (auto _ : state) redrawall();
}
BENCHMARK(BM_redrawall)->Unit(benchmark::kMillisecond);

void BM_windraw_16MiB_swap_view_all(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        windraw(1);
        benchmark::DoNotOptimize(SampleTable[s.sample].DispEnd);
    }
}
BENCHMARK(BM_windraw_16MiB_swap_view_all)->Unit(benchmark::kMillisecond);

}  // namespace
