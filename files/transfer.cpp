#include "files/transfer.h"

#include "gfx/debugtrace.h"
#include "model/dialogs.h"
#include "store/vm.h"

uint8_t* transferchunk(int sample, int32_t at, int64_t done, int64_t total, const char* progress, const char* path,
                       int32_t* remaining) {
    showprogress(progress, path, total > 0 ? int(done * 100 / total) : 0);
    debugtrace("L:%li ", long(done));
    uint8_t* p = chunkaccess(1, sample, at, remaining);
    debugtrace("X");
    return p;
}
