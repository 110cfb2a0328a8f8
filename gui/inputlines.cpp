// The text input line and the number input with its slider.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "gfx/draw.h"
#include "gfx/glyphs.h"
#include "gfx/keys.h"
#include "gfx/state.h"
#include "gfx/text.h"
#include "gui/dialogframe.h"
#include "gui/screendialogs.h"

namespace {

// A whole Linux path fits, its terminator included: names and paths are never cut at the field.
constexpr size_t kInputBytes = 4096;
char input[kInputBytes];

// The input field two rows above the frame's last row, and OK in that row.
struct InputLine {
    DialogLayout d;
    int16_t limit;  // the characters that can be typed

    int16_t y() const { return int16_t(d.row + d.H); }
    // The text, the cursor and blanks to the field's end, never past it. A text longer than
    // the field scrolls: its end stays in sight before the cursor, and the first cell marks
    // that it begins further left.
    void draw() const {
        PointerOff off;
        const int width = d.W - 1;
        if (width <= 0) return;
        std::string_view text = input;
        const bool scrolled = textcells(text) > width - 1;
        if (scrolled) text = lastcells(text, width - 2);
        textpos(int16_t(d.col + 1), int16_t(y() - 2));
        if (scrolled) putstr(kGoesBack, 0x21);
        const std::string shown(text);
        putstrn(int16_t(width - 1), shown.c_str(), 0x21);
        putch('_', 0x21);
        if (textcol() < d.col + width + 1) putspaces(int16_t(d.col + width + 1 - textcol()), 0x21);
    }
    // Backspace and the bytes of 32 and more; keys without a character mean nothing here.
    bool edit(int key) const {
        size_t n = std::strlen(input);
        if (key == kKeyBackspace) {
            if (n) input[n - 1] = 0;
            return true;
        }
        if (key < 32 || key > 255) return false;
        if (int(n) < limit) input[n] = char(key), input[n + 1] = 0;
        return true;
    }
    bool okclicked() const { return leftclick(8 * d.c - 10, 8 * y() - 1, 8 * d.c + 18, 8 * y() + 9); }
    void ok(int16_t style, int16_t fine) const {
        dialogbutton(d.c, y(), int16_t(d.c + 1), y(), style, d.c, fine, "OK");
    }
};

// Opens the dialog for the prompt in msgbuffer with the text already in the input buffer.
InputLine openinput(int16_t extra, int limit) {
    InputLine line{dialogopen(extra, true, 0, 2), 0};
    line.limit = int16_t(std::clamp(limit, 0, int(sizeof input) - 1));
    line.ok(1, 0);
    drawpanel(int16_t(line.d.col + 1), int16_t(line.y() - 2), int16_t(line.d.col + line.d.W - 1), int16_t(line.y() - 2),
              6);
    line.draw();
    return line;
}

// The prompt has no arguments: only "%%" means something in it.
void copyprompt(const char* format) {
    size_t n = 0;
    for (const char* p = format; *p && n < sizeof msgbuffer - 1; ++p) {
        if (p[0] == '%' && p[1] == '%') ++p;
        msgbuffer[n++] = *p;
    }
    msgbuffer[n] = 0;
}

int32_t clampto(long long v, int32_t minimum, int32_t maximum) {
    return v < minimum ? minimum : v > maximum ? maximum : int32_t(v);
}

// The leading decimal number of the field; none reads 0.
long long fieldnumber() { return std::strtoll(input, nullptr, 10); }

void setfield(int32_t v) { std::snprintf(input, sizeof input, "%d", v); }

// The slider bar: a value's column and the value under a column.
struct Slider {
    int x0, y0;
    int32_t minimum, maximum;
    long long scale;

    int column(int32_t v) const { return int(x0 + (static_cast<long long>(v) - minimum) * 100 / scale); }
    int32_t value(int x) const { return clampto((x - x0) * scale / 100 + minimum, minimum, maximum); }
    void marker(int32_t v, bool erase) const {
        PointerOff off;
        int x = column(v);
        vline(int16_t(x - 1), int16_t(y0), int16_t(y0 + 7), erase ? 2 : 1);
        vline(int16_t(x), int16_t(y0), int16_t(y0 + 7), erase ? 2 : 0);
        vline(int16_t(x + 1), int16_t(y0), int16_t(y0 + 7), erase ? 2 : 1);
    }
};

}  // namespace

const char* inputtext(const char* prompt) {
    dialogtext(prompt);
    input[0] = 0;
    if (dialogonconsole()) return input;
    InputLine line = openinput(4, int(sizeof input) - 1);
    dialogready();
    for (;;) {
        int key = dialogpass();
        if (key == kKeyEnter) break;
        if (key == kKeyEsc) {
            input[0] = 0;
            break;
        }
        if (line.edit(key)) line.draw();
        if (line.okclicked()) break;
        dialogidle();
    }
    line.ok(2, 1);
    dialogclose();
    return input;
}

int32_t inputnumber(int32_t preset, const char* format, int32_t minimum, int32_t maximum) {
    copyprompt(format);
    if (dialogonconsole()) {
        return kNumberCancel;
    }
    if (preset == kNoDefault)
        input[0] = 0;
    else
        setfield(preset);
    InputLine line = openinput(6, 9);
    const DialogLayout& d = line.d;
    drawpanel(int16_t(d.col + 1), int16_t(line.y() - 4), int16_t(d.col + d.W - 1), int16_t(line.y() - 4), 5);
    // At least 1, so that no prompt or range can divide by zero.
    long long scale = (static_cast<long long>(maximum) - minimum) * 100 / (8 * d.W - 11) + 1;
    Slider slider{8 * d.col + 9, 8 * (line.y() - 4), minimum, maximum, std::max(scale, 1ll)};
    dialogready();
    bool marked = false;
    int32_t shown = 0;
    for (;;) {
        int32_t v = clampto(fieldnumber(), minimum, maximum);
        if (!marked || v != shown) {
            if (marked) slider.marker(shown, true);
            slider.marker(v, false);
            marked = true;
            shown = v;
        }
        int key = dialogpass();
        if (key == kKeyEnter) {
            long long typed = fieldnumber();
            setfield(clampto(typed, minimum, maximum));
            line.draw();
            if (typed >= minimum && typed <= maximum) break;
        } else if (key == kKeyEsc) {
            input[0] = 0;
            break;
        } else if (line.edit(key)) {
            line.draw();
        }
        if (line.okclicked()) break;
        if (leftclick(8 * d.col + 6, 8 * line.y() - 33, 8 * d.col + 8 * d.W + 4, 8 * line.y() - 23)) {
            int32_t at = slider.value(gfx.video.pointerx);
            if (at != shown) {
                setfield(at);
                line.draw();
            }
        }
        dialogidle();
    }
    line.ok(2, 1);
    dialogclose();
    return input[0] ? clampto(fieldnumber(), minimum, maximum) : kNumberCancel;
}
