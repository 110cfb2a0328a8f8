#pragma once
// The background pump: the work that must go on while the program waits or works for long.
// core/ installs it at start-up; the dialogs and long drawing call pump(), the status box of
// long operations workpump(), between the slices of the job it reports on.
enum class PumpFrom { Wait, Work };
void set_pump(void (*pump)(PumpFrom from));
void pump();
void workpump();
