#include "host/sdl/sdl_keys.h"

namespace host {
namespace {

struct Map {
    SDL_Scancode key;
    uint8_t make;
};
constexpr Map kMap[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_COMMA, 0x33},        {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},        {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},  {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},        {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},         {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},         {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},         {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},         {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},         {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x1C},     {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_HOME, 0x47},         {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},       {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},        {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},         {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},       {SDL_SCANCODE_DELETE, 0x53},
};

// Letters a..z in set 1.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

int letter_of(uint8_t make) {
    for (int i = 0; i < 26; ++i)
        if (kLetters[i] == make) return i;
    return -1;
}

bool is_navigation(uint8_t make) {
    return make >= 0x47 && make <= 0x53 && make != 0x4A && make != 0x4C && make != 0x4E;
}

}  // namespace

uint8_t pc_scancode(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return kLetters[key - SDL_SCANCODE_A];
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return uint8_t(0x02 + (key - SDL_SCANCODE_1));
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return uint8_t(0x3B + (key - SDL_SCANCODE_F1));
    for (const Map& m : kMap)
        if (m.key == key) return m.make;
    return 0;
}

uint16_t bios_key(uint8_t make, SDL_Keymod mods, bool keypad, bool* text_follows) {
    *text_follows = false;
    bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL, alt = mods & KMOD_LALT;
    auto key = [](int scan, int ch) { return uint16_t(scan << 8 | ch); };
    if (make >= 0x3B && make <= 0x44) {
        int n = make - 0x3B;
        return key(alt ? 0x68 + n : ctrl ? 0x5E + n : shift ? 0x54 + n : make, 0);
    }
    if (make == 0x01) return key(0x01, 27);
    if (make == 0x1C) return key(0x1C, ctrl ? 10 : 13);
    if (make == 0x0E) return key(0x0E, ctrl ? 0x7F : 8);
    if (make == 0x0F) return key(0x0F, shift || ctrl || alt ? 0 : 9);
    int letter = letter_of(make);
    if (alt) {
        if (letter >= 0) return key(make, 0);
        if (make >= 0x02 && make <= 0x0D) return key(0x78 + make - 0x02, 0);
        return 0;
    }
    if (ctrl) {
        if (letter >= 0) return key(make, letter + 1);
        switch (make) {
        case 0x51: return key(0x76, 0);  // PgDn
        case 0x49: return key(0x84, 0);  // PgUp
        case 0x4B: return key(0x73, 0);
        case 0x4D: return key(0x74, 0);
        case 0x47: return key(0x77, 0);
        case 0x4F: return key(0x75, 0);
        default: return 0;
        }
    }
    if (is_navigation(make) && !(keypad && (mods & KMOD_NUM))) return key(make, 0);
    // Everything else types a character, which follows as text in the user's layout.
    *text_follows = true;
    return 0;
}

uint8_t cp437_of(uint32_t c) {
    if (c >= 0x20 && c < 0x7F) return uint8_t(c);
    struct Pair {
        uint16_t unicode;
        uint8_t cp437;
    };
    static constexpr Pair kLatin[] = {
        {0xC7, 0x80}, {0xFC, 0x81}, {0xE9, 0x82}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE0, 0x85}, {0xE5, 0x86}, {0xE7, 0x87},
        {0xEA, 0x88}, {0xEB, 0x89}, {0xE8, 0x8A}, {0xEF, 0x8B}, {0xEE, 0x8C}, {0xEC, 0x8D}, {0xC4, 0x8E}, {0xC5, 0x8F},
        {0xC9, 0x90}, {0xE6, 0x91}, {0xC6, 0x92}, {0xF4, 0x93}, {0xF6, 0x94}, {0xF2, 0x95}, {0xFB, 0x96}, {0xF9, 0x97},
        {0xFF, 0x98}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D}, {0xE1, 0xA0}, {0xED, 0xA1},
        {0xF3, 0xA2}, {0xFA, 0xA3}, {0xF1, 0xA4}, {0xD1, 0xA5}, {0xAA, 0xA6}, {0xBA, 0xA7}, {0xBF, 0xA8}, {0xAC, 0xAA},
        {0xBD, 0xAB}, {0xBC, 0xAC}, {0xA1, 0xAD}, {0xAB, 0xAE}, {0xBB, 0xAF}, {0xDF, 0xE1}, {0xB5, 0xE6}, {0xB1, 0xF1},
        {0xF7, 0xF6}, {0xB0, 0xF8}, {0xB7, 0xFA}, {0xB2, 0xFD}, {0xA7, 0x15},
    };
    for (const Pair& p : kLatin)
        if (p.unicode == c) return p.cp437;
    return 0;
}

}  // namespace host
