#pragma once
// The main loop: runs from the end of start-up until QuitFlag is set.
void mainloop();
