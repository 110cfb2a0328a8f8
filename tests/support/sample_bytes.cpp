#include "sample_bytes.h"

#include <cstring>

#include "store/samples.h"
#include "store/state.h"
#include "store/vm.h"

namespace testsupport {

void put_sample_bytes(int s, const std::vector<uint8_t>& bytes) {
    int32_t size = int32_t(bytes.size());
    for (int32_t at = 0; at < size;) {
        int32_t remaining;
        uint8_t* p = chunkaccess(1, s, at, &remaining, Access::Write);
        int32_t n = remaining < size - at ? remaining : size - at;
        std::memcpy(p, bytes.data() + at, size_t(n));
        at += n;
    }
    store.SampleTable[s].Size = size;
}

}  // namespace testsupport
