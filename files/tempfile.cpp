#include "files/tempfile.h"

#include "pc/dos.h"

namespace {
constexpr int kTempNames = 100;
}  // namespace

int createtemp(const std::string& path, std::string* temp) {
    for (int i = 0; i < kTempNames; ++i) {
        *temp = path + ".~" + std::to_string(i);
        int handle = pc::dos_create_new(*temp);
        if (handle >= 0) return handle;
    }
    return -1;
}
