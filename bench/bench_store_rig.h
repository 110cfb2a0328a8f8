#pragma once
// The sample store started in a temporary home, on a freshly booted PC, with the machine's
// memory free for chunks or as much as memory says (0: every chunk on the swap file): the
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
#include "pc/xms.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

struct BenchStoreRig {
    host::HeadlessHost host;
    std::string dir;

    static constexpr long long kMachineMemory = -1;

    explicit BenchStoreRig(long long memory = kMachineMemory) {
        pc::xms_set_free_bytes(memory);
        pc::set_host(&host);
        pc::boot();
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvante-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        config.Homedir = dir + "/";
        store.SampleTable[kNoSample].Header.setRate(13000);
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
