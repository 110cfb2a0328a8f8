#pragma once
// The buttons and the dialog frame back in their start-up state; buttonsinit builds the table.
void resetgui();
