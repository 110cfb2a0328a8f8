#pragma once
// The text attributes by role: background in the high nibble, foreground in the low one.
#include <cstdint>

constexpr uint8_t kAttrHeading = 0x98;   // headings and window titles
constexpr uint8_t kAttrText = 0x06;      // info lines, panel texts, list entries
constexpr uint8_t kAttrSelected = 0x57;  // the selected list entry, the audible SM entry
constexpr uint8_t kAttrVarsLine = 0x07;  // the selected line of the Vars panel
constexpr uint8_t kAttrStatus = 0x0F;    // the status line
constexpr uint8_t kAttrMarked = 0x05;    // a marked sample in the memory box
constexpr uint8_t kAttrMarkedSelected = 0x50;
