#pragma once
// Key codes as getkey returns them: the character code 1..255, else kScanKey plus the BIOS scan
// code; and the scan codes of the keys the program watches held.
#include <cstdint>

constexpr uint16_t kScanKey = 1000;

enum : uint16_t {
    kKeyBackspace = 8,
    kKeyCtrlEnter = 10,
    kKeyEnter = 13,
    kKeyCtrlY = 25,
    kKeyCtrlZ = 26,
    kKeyEsc = 27,
    kKeySpace = 32,
    kKeyF1 = kScanKey + 0x3B,
    kKeyF9 = kScanKey + 0x43,
    kKeyF10 = kScanKey + 0x44,
    kKeyShiftF1 = kScanKey + 0x54,
    kKeyShiftF2 = kScanKey + 0x55,
    kKeyShiftF9 = kScanKey + 0x5C,
    kKeyShiftF10 = kScanKey + 0x5D,
    kKeyAltF1 = kScanKey + 0x68,
    kKeyCtrlPageDown = kScanKey + 0x76,
    kKeyCtrlPageUp = kScanKey + 0x84,
};

enum : uint8_t {
    kScanLeftShift = 0x2A,
    kScanRightShift = 0x36,
    kScanLeft = 0x4B,
    kScanRight = 0x4D,
    kScanUp = 0x48,
    kScanDown = 0x50,
    kScanInsert = 0x52,
    kScanDelete = 0x53,
};
