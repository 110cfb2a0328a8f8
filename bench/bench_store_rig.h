#pragma once
// The sample store started on its swap file in a temporary home, on a freshly booted PC: the
// common ground of the benchmarks that time work on the store. The home goes at the end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/machine.h"
#include "store/samples.h"
#include "store/vm.h"

struct BenchStoreRig {
    host::HeadlessHost host;
    std::string dir;

    BenchStoreRig() {
        pc::set_host(&host);
        pc::boot();
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvante-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        config.Homedir = dir + "/";
        SampleTable[kNoSample].Header.setRate(13000);
        if (vminit(false) != VmStart::Ready) std::abort();
    }
    ~BenchStoreRig() {
        vmdone();
        std::filesystem::remove_all(dir);
        pc::set_host(nullptr);
    }
    BenchStoreRig(const BenchStoreRig&) = delete;
    BenchStoreRig& operator=(const BenchStoreRig&) = delete;
};

// Writes pattern(offset) over the sample's bytes from 0 to at least bytes, a whole chunk at a
// time.
template <class Pattern>
void fillsample(int sample, int32_t bytes, Pattern pattern) {
    int32_t remaining;
    for (int32_t at = 0; at < bytes; at += remaining) {
        uint8_t* p = chunkaccess(1, sample + kWrite, at, &remaining);
        if (!p) std::abort();
        for (int32_t i = 0; i < remaining; ++i) p[i] = pattern(at + i);
    }
}

// The clipboard, then a new sample of bytes bytes of a wave around silence; its number.
inline int wavesample(int32_t bytes) {
    if (smpclip() != 0) std::abort();
    int sample = smpnew();
    fillsample(sample, bytes, [](int32_t at) { return uint8_t(128 + at % 61 - 30); });
    return sample;
}
