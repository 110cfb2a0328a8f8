#pragma once
// The main screen: its fixed layout, the whole-screen redraw, the status panel with its seven
// panels, the Vars panel's adjustments, the SM list and the attribute chart.
#include <cstdint>

// "Redraw all" and start-up: the layout, titles, info lines, boxes, panel and buttons; both
// windows follow on the main loop's next pass.
void redrawall();
// The frame, the title, the window and box panels and the headings.
void drawlayout();
// how 255 also draws the panel frame (after a panel change); other values refresh the values.
void panelview(int16_t how);
// Changes the value of the Vars panel's selected line: kinds -4..-1 and 1..4 step it, kVarsAsk
// asks for it: Unanswered when the question was left empty, and then nothing changed.
constexpr int16_t kVarsAsk = 9;
enum class Adjusted { Done, Unanswered };
Adjusted varsadjust(int16_t kind);
// The chunk, sample or line the Debug, Debug2 and Vars panels show: back to the first, or a step.
void panelfirst();
void panelstep(int16_t by);
// The six SM list rows around the audible entry.
void drawsmlist();
// Every text attribute as an "x" over the box area, for debugging.
void attrchart();
