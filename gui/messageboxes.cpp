// The message box with OK and the yes/no question.
#include "gfx/keys.h"
#include "gui/dialogframe.h"
#include "gui/screendialogs.h"

void boxmessage(const char* text) {
    dialogtext(text);
    if (dialogonconsole()) return;
    DialogLayout d = dialogopen(2, false, 1, 4);
    int16_t y = int16_t(d.row + d.H);
    auto ok = [&](int16_t style, int16_t fine) {
        dialogbutton(int16_t(d.c - 2), y, int16_t(d.c + 3), int16_t(y + 1), style, d.c, fine, "OK");
    };
    ok(1, 4);
    dialogready();
    for (;;) {
        int key = dialogpass();
        if (key == ' ' || key == kKeyEnter || key == kKeyEsc) break;
        if (leftclick(8 * d.c - 18, 8 * y - 1, 8 * d.c + 34, 8 * y + 17)) break;
        dialogidle();
    }
    ok(2, 5);
    dialogclose();
}

int boxyesno(const char* text) {
    dialogtext(text);
    if (dialogonconsole()) return 0;
    DialogLayout d = dialogopen(2, true, 0, 6);
    int16_t y = int16_t(d.row + d.H);
    auto yes = [&](int16_t style, int16_t fine) {
        dialogbutton(int16_t(d.c - 5), y, int16_t(d.c - 2), y, style, int16_t(d.c - 5), fine, " YES");
    };
    auto no = [&](int16_t style, int16_t fine) {
        dialogbutton(int16_t(d.c + 2), y, int16_t(d.c + 5), y, style, int16_t(d.c + 2), fine, "NO! ");
    };
    yes(1, 0);
    no(1, 0);
    dialogready();
    int answer = 0;
    for (;;) {
        int key = dialogpass();
        if (key == 'y' || key == 'Y') {
            answer = 1;
            break;
        }
        if (key == 'n' || key == 'N' || key == ' ' || key == kKeyEnter || key == kKeyEsc) break;
        if (leftclick(8 * d.c - 42, 8 * y - 1, 8 * d.c - 6, 8 * y + 9)) {
            answer = 1;
            break;
        }
        if (leftclick(8 * d.c + 14, 8 * y - 1, 8 * d.c + 50, 8 * y + 9)) break;
        dialogidle();
    }
    if (answer)
        yes(2, 1);
    else
        no(2, 1);
    dialogclose();
    return answer;
}
