#pragma once
// What the undo flows share: Ctrl+Z and Ctrl+Y, a sample of bytes that tell every place apart,
// and the answers the commands ask for.
#include <cstdint>
#include <string>

#include "e2e/flow.h"
#include "gfx/keys.h"

namespace undoflow {

using flow::key;

inline const std::string kUndo = key(kKeyCtrlZ), kRedo = key(kKeyCtrlY);

// Bytes that never repeat in a way a misplaced copy could hide behind.
inline std::string noise(size_t n) {
    std::string s;
    uint32_t r = 2463534242u;
    for (size_t i = 0; i < n; ++i) {
        r ^= r << 13, r ^= r >> 17, r ^= r << 5;
        s += char(r >> 24);
    }
    return s;
}

inline std::string answer(const std::string& text) {
    return "wait 100\ntype " + text + "\n" + key(kKeyEnter) + "wait 100\n";
}
inline std::string position(long p) { return key('P') + answer(std::to_string(p)); }
inline std::string area(long first, long last) { return position(first) + key(',') + position(last) + key('.'); }
// A preset of up to five digits cleared with Backspace, then the answer.
inline std::string replace(const std::string& text) {
    return "wait 100\n" + key(kKeyBackspace) + key(kKeyBackspace) + key(kKeyBackspace) + key(kKeyBackspace) +
           key(kKeyBackspace) + "type " + text + "\n" + key(kKeyEnter) + "wait 200\n";
}
inline std::string yes() { return "wait 100\ntype y\nwait 200\n"; }

// The file a sample was saved over: read back only when the save wrote its header.
inline std::string savedfile(const std::string& path) {
    const std::string bytes = flow::readfile(path);
    const bool saved = bytes.size() >= flow::kHeader && bytes.find("SCRS") < flow::kHeader;
    return saved ? bytes : std::string();
}

// Two effects on the area, or on the whole sample without one.
inline const std::string kReverse = flow::click(37, 76) + "wait 200\n";
inline const std::string kHalfVolume = flow::click(25, 78) + replace("50");

}  // namespace undoflow
