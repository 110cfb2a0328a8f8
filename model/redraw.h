#pragma once
// The drawing that the store and the sound engine need done at once, not at the main loop's
// next pass: a window, its cursor, the SM list. views/ installs its drawers at start-up.
#include <cstdint>

// windraw's how: a window number plus this refreshes only its cursor and loop brackets.
constexpr int16_t kMarksOnly = 16;

struct ViewDrawers {
    void (*window)(int16_t how) = nullptr;     // windraw: 0 or 1 a window, + kMarksOnly its marks only
    void (*cursor)(int16_t window) = nullptr;  // XOR: once removes the cursor, once shows it
    void (*smlist)() = nullptr;
};
void set_view_drawers(const ViewDrawers& drawers);

void redrawwindow(int16_t how);
void redrawcursor(int16_t window);
void redrawsmlist();
