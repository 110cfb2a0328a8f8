#include "files/tempfile.h"

#include "pc/dos.h"
#include "pc/machine.h"
#include "store/samples.h"

namespace {
constexpr int kTempNames = 100;
}  // namespace

TempFile::~TempFile() {
    if (path.empty()) return;
    pc::forget_delete_on_abort(path);
    if (!renamed) pc::dos_delete(path);
}

int createtemp(const std::string& target, TempFile* temp) {
    size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = target.substr(directory.size());
    for (int i = 0; i < kTempNames; ++i) {
        std::string suffix = ".~" + std::to_string(i);
        std::string path = directory + "." + name.substr(0, kNameBytes - 1 - suffix.size()) + suffix;
        pc::delete_on_abort(path);
        int handle = pc::dos_create_new(path);
        if (handle >= 0) {
            temp->path = path;
            return handle;
        }
        pc::forget_delete_on_abort(path);
    }
    return -1;
}
