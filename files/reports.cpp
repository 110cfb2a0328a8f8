// The messages that turn the reader's and the writers' results into words.
#include "files/samplefiles.h"
#include "model/dialogs.h"

int loadreport(int result, const char* path) {
    switch (result) {
    case -1: msgbox("Sample not completetely loaded (not enough memory): %s", path); break;
    case -2: msgbox("File not found: %s", path); break;
    case -3: msgbox("Can't load more samples."); break;
    case -4: msgbox("File %s is already in memory.", path); break;
    case kLoadDirectory: msgbox("Cannot load a directory!"); break;
    case kLoadNotRegular: msgbox("Not a regular file: %s", path); break;
    case kLoadSwapFile: msgbox("Cannot load the swap file: %s", path); break;
    }
    return result < 0 ? 1 : 0;
}

int savereport(Saved result, const char* path) {
    if (result == Saved::Uncreatable) msgbox("Error opening file %s for writing.", path);
    return result == Saved::Unreachable || result == Saved::Uncreatable ? 1 : 0;
}

int loadandreport(const char* path) {
    int result = loadsample(path);
    loadreport(result, path);
    return result;
}
