// The messages that turn the reader's and the writers' results into words.
#include "files/samplefiles.h"
#include "model/dialogs.h"

namespace {

// What each load that did not read the whole file says; a message with %s names the path.
struct LoadMessage {
    Load outcome;
    const char* format;
};
constexpr LoadMessage kLoadMessages[] = {
    {Load::Partial, "Sample not completetely loaded (not enough memory): %s"},
    {Load::NotFound, "File not found: %s"},
    {Load::NoSlot, "Can't load more samples."},
    {Load::InMemory, "File %s is already in memory."},
    {Load::Directory, "Cannot load a directory!"},
    {Load::NotRegular, "Not a regular file: %s"},
    {Load::SwapFile, "Cannot load the swap file: %s"},
};

}  // namespace

int loadreport(Load result, const char* path) {
    for (const LoadMessage& m : kLoadMessages)
        if (m.outcome == result) msgbox(m.format, path);
    return result == Load::Loaded ? 0 : 1;
}

int savereport(Saved result, const char* path) {
    if (result == Saved::Uncreatable) msgbox("Error opening file %s for writing.", path);
    return result == Saved::Unreachable || result == Saved::Uncreatable ? 1 : 0;
}

LoadResult loadandreport(const char* path) {
    LoadResult result = loadsample(path);
    loadreport(result.outcome, path);
    return result;
}
