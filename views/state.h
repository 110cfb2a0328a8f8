#pragma once
// State of the screen views: what the status panel shows, the mixing volumes set on the Vars
// panel, the window drawer's flags, the memory box's entry count, and the text attributes.
#include <cstdint>

// The chunk (Debug), sample (Debug2) or line 0..2 (Vars) the status panel shows.
// 1 while the window drawer runs the pump: the mixer leaves the cursors alone then.
// 1 from the start to the end of windraw: the sound engine leaves the pointer hidden then.
// The leading slots in use, as the memory box last counted them.

// Text attributes by role: background in the high nibble, foreground in the low one.
constexpr uint8_t kAttrHeading = 0x98;   // headings and window titles
constexpr uint8_t kAttrText = 0x06;      // info lines, panel texts, list entries
constexpr uint8_t kAttrSelected = 0x57;  // the selected list entry, the audible SM entry
constexpr uint8_t kAttrVarsLine = 0x07;  // the selected line of the Vars panel
constexpr uint8_t kAttrStatus = 0x0F;    // the status line
constexpr uint8_t kAttrMarked = 0x05;    // a marked sample in the memory box
constexpr uint8_t kAttrMarkedSelected = 0x50;
