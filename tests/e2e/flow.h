#pragma once
// What the user-flow tests share: the places they click, the texts they read back and the
// files they check.
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "gfx/keys.h"
#include "gui/buttons.h"
#include "model/commands.h"
#include "support/screen_text.h"
#include "support/script_run.h"
#include "views/hitboxes.h"
#include "views/info.h"
#include "views/windows.h"

namespace flow {

// The script and screen tools every flow uses, with the flows' own helpers.
using testsupport::cell;
using testsupport::image_shows;
using testsupport::image_text;
using testsupport::run_script;
using testsupport::shot;
using testsupport::TempDir;

inline std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Script lines: a click on a text cell, and a key by its code.
inline std::string click(int column, int row) { return "click " + cell(column, row) + "\n"; }
inline std::string key(int code) { return "key " + std::to_string(code) + "\n"; }

// The middle cell of the button that carries the command, where the program's button table
// puts it.
inline std::string buttoncell(CommandId command) {
    static const bool built = (buttonsinit(), true);
    (void)built;
    const Button& b = buttons.ButtonTable[buttoncmdseek(command)];
    return cell((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
}
inline std::string button(CommandId command) { return "click " + buttoncell(command) + "\n"; }

// The memory box row of a sample number, with the box scrolled to the top.
inline std::string memoryrow(int sample) { return click(kMemoryRows.left + 1, kMemoryRows.top + sample); }

// Selects the sample in the memory box and SAVEs it; a NoName is renamed to name first,
// which names its file too (a loaded sample keeps its file name: no name then).
inline std::string savesample(int sample, const std::string& name = "") {
    std::string rename = name.empty() ? "" : "type " + name + "\n" + key(kKeyEnter);
    return memoryrow(sample) + button(kCmdSave) + "wait 100\n" + rename + "wait 300\n";
}

// SAVE over the file the sample came from: the overwrite question answered yes.
inline std::string saveover(int sample) { return memoryrow(sample) + click(60, 92) + "wait 100\ntype y\nwait 300\n"; }

// The info line of the upper (0) or lower (1) window.
inline std::string infoline(const testsupport::Image& image, int window) {
    return testsupport::image_text(image, kInfoLine[window].left, kInfoLine[window].top, kInfoCells);
}

// A number the info line shows after its label ("Size", "Pos", "1" for the zoom); -1 if none.
inline long infovalue(const std::string& line, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex("(^|[^A-Za-z])" + label + ":(-?[0-9]+)"))) return -1;
    return std::stol(m[2]);
}

// A sample file as SAVE writes it with "Save header" on: the header, then the bytes.
constexpr size_t kHeader = 80;
inline std::string samplebytes(const std::string& file) {
    std::string all = readfile(file);
    return all.size() < kHeader ? std::string() : all.substr(kHeader);
}

// Bytes that tell every place apart within a wrap of 256.
inline std::string ramp(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char(i * 7);
    return s;
}

// A pointer line in the lower window at the byte of a 1000-byte sample shown whole (Zoom 2).
inline std::string pointer(int byte, int buttons) {
    return "mouse " + std::to_string(kWindowLeft + byte / 2) + " 250 " + std::to_string(buttons) + "\n";
}

}  // namespace flow
