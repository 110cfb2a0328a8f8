#pragma once
// A fresh virtual PC with the sample store started in a temporary home directory, plenty of
// free disk space reported, and an empty sample table with the null record prepared.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "edit/history.h"
#include "host/headless/headless_host.h"
#include "model/app.h"
#include "model/config.h"
#include "pc/dos.h"
#include "pc/ems.h"
#include "pc/machine.h"
#include "pc/xms.h"
#include "run_program.h"
#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"
#include "support/program_state.h"

class StoreTest : public ::testing::Test {
protected:
    static constexpr long long kPlentyFree = 1ll << 30;

    void SetUp() override {
        testsupport::resetprogramstate();
        pc::set_host(&host);
        pc::boot();
        pc::dos_set_free_bytes(kPlentyFree);
        pc::xms_set_free_bytes(0);  // chunks on the swap file (and EMS), as the tests of them expect
        config.Homedir = home.path() + "/";
        store.SampleTable[kNoSample].AreaStart = -1;
        store.SampleTable[kNoSample].Header.setRate(13000);
    }
    void TearDown() override {
        // The undo history keeps chunks of this store: they go with it.
        historyclear();
        vmdone();
        pc::dos_set_free_bytes(-1);
        pc::xms_set_free_bytes(-1);
        pc::set_host(nullptr);
    }

    // Starts the store, with EMS of the given page count when pages > 0.
    void start(int ems_pages = 0) {
        if (ems_pages > 0) pc::ems_reset(uint16_t(ems_pages));
        ASSERT_EQ(vminit(ems_pages > 0), VmStart::Ready);
    }
    // A new sample holding size bytes of value fill.
    int sample(int32_t size, uint8_t fill = 128) {
        int s = smpnew();
        EXPECT_GE(s, 0);
        for (int32_t at = 0; at < size;) {
            int32_t remaining;
            uint8_t* p = chunkaccess(1, s, at, &remaining, Access::Write);
            EXPECT_NE(p, nullptr);
            int32_t n = remaining < size - at ? remaining : size - at;
            std::memset(p, fill, size_t(n));
            at += n;
        }
        store.SampleTable[s].Size = size;
        return s;
    }
    uint8_t byteat(int s, int32_t at, int channel = 1) {
        int32_t remaining;
        uint8_t* p = chunkaccess(channel, s, at, &remaining);
        EXPECT_NE(p, nullptr);
        return p ? *p : 0;
    }
    int chainlength(int s) {
        int n = 0;
        for (int32_t c = store.SampleTable[s].FChunk; c >= 0; c = store.ChunkTable[size_t(c)].Next) ++n;
        return n;
    }
    std::string swappath() const { return config.Homedir + "korvante.tmp"; }
    long swaplength() const {
        int h = pc::dos_open(swappath(), pc::OpenMode::Read);
        long n = pc::dos_length(h);
        pc::dos_close(h);
        return n;
    }

    host::HeadlessHost host;
    testsupport::TempDir home;
};
