#pragma once
// The store with its clipboard, a place for sample files, and helpers that put bytes into a
// sample, take them out again, and catch the messages the dialogs show.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "files/samplefiles.h"
#include "pc/memory.h"
#include "store/state.h"
#include "support/store_fixture.h"

using Bytes = std::vector<uint8_t>;

class FilesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start(ems_pages());
        ASSERT_TRUE(smpclip());
    }
    virtual int ems_pages() const { return 0; }

    std::string path(const std::string& name) const { return files.file(name); }
    void put(const std::string& name, const Bytes& b) const { files.write(name, std::string(b.begin(), b.end())); }
    Bytes contents(const std::string& name) const {
        std::ifstream f(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    // A sample holding these bytes.
    int withbytes(const Bytes& b) {
        int s = sample(0);
        for (int32_t at = 0; at < int32_t(b.size()); ++at) {
            int32_t r;
            *chunkaccess(1, s, at, &r, Access::Write) = b[size_t(at)];
        }
        store.SampleTable[s].Size = int32_t(b.size());
        return s;
    }
    Bytes bytesof(int s) {
        Bytes b;
        for (int32_t at = 0; at < store.SampleTable[s].Size; ++at) b.push_back(byteat(s, at));
        return b;
    }
    // Runs f and returns what the dialogs printed.
    template <typename F>
    std::string messages(F f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
    static Bytes header(uint16_t paragraphs, uint8_t packing, int32_t rate = 8000) {
        Bytes h(80, 0);
        h[0] = 1;
        h[14] = uint8_t(paragraphs);
        h[15] = uint8_t(paragraphs >> 8);
        h[29] = packing;
        for (size_t i = 0; i < 4; ++i) h[32 + i] = uint8_t(rate >> (8 * i));
        h[76] = 'S', h[77] = 'C', h[78] = 'R', h[79] = 'S';
        return h;
    }
    static Bytes join(Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    testsupport::TempDir files;
};
