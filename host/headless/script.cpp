#include "host/headless/script.h"

#include <cstdlib>
#include <sstream>

namespace host {
namespace {

// A number written in decimal, or in hexadecimal after "0x".
bool number(const std::string& word, int& out) {
    if (word.empty()) return false;
    bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* start = word.c_str() + (hex ? 2 : 0);
    char* end;
    long v = std::strtol(start, &end, hex ? 16 : 10);
    if (*end || end == start || *start == '-' || *start == '+' || v > 1000000000) return false;
    out = int(v);
    return true;
}

// The wheel's notches: a signed number, not zero, within a sensible turn.
bool notches(const std::string& word, int& out) {
    constexpr int kMostNotches = 100;
    bool negative = !word.empty() && word[0] == '-';
    int v = 0;
    if (!number(negative ? word.substr(1) : word, v) || v == 0 || v > kMostNotches) return false;
    out = negative ? -v : v;
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// The US layout's keys for the printable characters, as set-1 scan codes.
uint8_t ascii_scan(int c) {
    static const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return 0x39;
    for (int r = 0; r < 4; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (rows[r][i] == c || shifted[r][i] == c) return uint8_t(first[r] + i);
    return 0;
}

// The control-key moves' own scan codes and their plain keys' make codes.
struct ControlMove {
    int scan, make;
};
constexpr ControlMove kControlMoves[] = {
    {0x73, 0x4B},  // Ctrl+Left
    {0x74, 0x4D},  // Ctrl+Right
    {0x75, 0x4F},  // Ctrl+End
    {0x76, 0x51},  // Ctrl+PgDn
    {0x77, 0x47},  // Ctrl+Home
    {0x84, 0x49},  // Ctrl+PgUp
};

}  // namespace

KeyStroke keystroke(int code) {
    if (code >= 1000) {
        int scan = code - 1000;
        // BIOS scan codes of shifted and control keys come from the plain key's make code.
        int make = scan;
        if (scan >= 0x54 && scan <= 0x71)
            make = 0x3B + (scan - 0x54) % 10;  // Shift/Ctrl/Alt+F1..F10
        else if (scan >= 0x78 && scan <= 0x83)
            make = 0x02 + (scan - 0x78);  // Alt+1..=
        else
            for (const ControlMove& key : kControlMoves)
                if (key.scan == scan) make = key.make;
        return {uint8_t(make < 0x80 ? make : 0), uint16_t(scan << 8)};
    }
    uint8_t scan = 0;
    if (code == 8)
        scan = 0x0E;
    else if (code == 9)
        scan = 0x0F;
    else if (code == 10 || code == 13)
        scan = 0x1C;  // Ctrl+Enter, Enter
    else if (code == 27)
        scan = 0x01;
    else if (code >= 1 && code <= 26)
        scan = ascii_scan('a' + code - 1);  // Ctrl+letter
    else if (code < 128)
        scan = ascii_scan(code);
    return {scan, uint16_t(scan << 8 | code)};
}

bool parse_script(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream in(script);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> w = words(raw);
        if (w.empty() || w[0][0] == '#') continue;
        const std::string& cmd = w[0];
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(line) + ": " + why + ": " + raw;
            return false;
        };
        // The rest of the line after the command and one space.
        size_t at = raw.find(cmd) + cmd.size();
        std::string rest = at < raw.size() ? raw.substr(at + 1) : "";
        ScriptStep s{ScriptStep::Quit, line, raw, 0, 0, 0, ""};
        int v = 0;
        bool one_number = w.size() == 2 && number(w[1], v);
        if (cmd == "key" || cmd == "press") {
            if (!one_number || !((v >= 1 && v <= 255) || (v >= 1000 && v <= 1255)))
                return fail(cmd + " needs one key code, 1..255 or 1000..1255");
            if (cmd == "press" && !keystroke(v).make) return fail("press needs a key code a key gives");
            s.kind = cmd == "key" ? ScriptStep::Key : ScriptStep::Press, s.a = v;
            steps.push_back(s);
        } else if (cmd == "type") {
            for (char c : rest) {
                s.kind = ScriptStep::Key, s.a = uint8_t(c);
                steps.push_back(s);
            }
        } else if (cmd == "hold" || cmd == "release") {
            if (!one_number || v < 1 || v > 127) return fail(cmd + " needs one scan code, 1..127");
            s.kind = cmd == "hold" ? ScriptStep::Hold : ScriptStep::Release, s.a = v;
            steps.push_back(s);
        } else if (cmd == "mouse" || cmd == "click") {
            int x = 0, y = 0, b = 0;
            bool ok = (w.size() == 3 || w.size() == 4) && number(w[1], x) && number(w[2], y);
            if (ok && w.size() == 4) ok = cmd == "mouse" ? number(w[3], b) && b <= 3 : w[3] == "right";
            if (!ok) return fail(cmd == "mouse" ? "mouse needs X Y [BUTTONS 0..3]" : "click needs X Y [right]");
            if (x > 639 || y > 799) return fail("the pointer must stay within 0..639 and 0..799");
            s.kind = ScriptStep::Mouse, s.a = x, s.b = y;
            std::vector<int> states = {b};
            if (cmd == "click") states = {0, w.size() == 4 ? 2 : 1, 0};
            for (int state : states) {
                s.c = state;
                steps.push_back(s);
            }
        } else if (cmd == "wheel") {
            if (w.size() != 2 || !notches(w[1], v)) return fail("wheel needs notches, -100..100 and not 0");
            s.kind = ScriptStep::Wheel, s.a = v;
            steps.push_back(s);
        } else if (cmd == "close") {
            if (w.size() != 1) return fail("close takes nothing");
            s.kind = ScriptStep::Close;
            steps.push_back(s);
        } else if (cmd == "drop") {
            if (w.size() < 2) return fail("drop needs a path");
            s.kind = ScriptStep::Drop, s.file = rest;
            steps.push_back(s);
        } else if (cmd == "wait") {
            if (!one_number) return fail("wait needs milliseconds");
            s.kind = ScriptStep::Wait, s.a = v;
            steps.push_back(s);
        } else if (cmd == "shot" || cmd == "view") {
            if (w.size() < 2) return fail(cmd + " needs a file name");
            s.kind = cmd == "shot" ? ScriptStep::Shot : ScriptStep::View, s.file = rest;
            steps.push_back(s);
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            steps.push_back(s);
        } else {
            return fail("unknown command");
        }
    }
    return true;
}

}  // namespace host
