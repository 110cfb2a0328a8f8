#pragma once
// The headless host's input script: one command a line, "#" comments and blank lines ignored.
//   key CODE          a key code (1..255 a character, 1000 + a BIOS scan code)
//   type TEXT         each character of the rest of the line as its key code
//   hold SCAN         a scan code held down (release SCAN lets it go)
//   press CODE        the key of a key code pressed and held; pressed again, it repeats as a
//                     held key does (release its scan code to let it go)
//   mouse X Y [B]     the pointer at virtual-screen pixel X, Y with the button bits B
//   click X Y [right] the pointer there, that button down, then up
//   wheel N           N notches of the wheel at the pointer (negative: towards the user)
//   wait MS           MS milliseconds of virtual time
//   shot FILE         the whole virtual screen as a PNG; view FILE: the visible lines
//   close             the window's close button (the program may ask first)
//   drop PATH         PATH dropped on the window (the program takes it between commands)
//   quit              end the program at once, as a signal does
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptStep {
    enum Kind { Key, Press, Hold, Release, Mouse, Wheel, Close, Drop, Wait, Shot, View, Quit } kind;
    int line;                 // for messages
    std::string text;         // the line as written
    int a = 0, b = 0, c = 0;  // key code, or scan code, or x, y, buttons, or notches, or milliseconds
    std::string file;
};

// Parses the whole script into steps (click and type become several). On a bad line returns
// false with a message naming it.
bool parse_script(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);

// The scan code of the key that gives a key code, and the BIOS key (scan high, character low).
struct KeyStroke {
    uint8_t make;  // 0: no key gives it
    uint16_t bios_key;
};
KeyStroke keystroke(int code);

}  // namespace host
