#pragma once
// The program's entry point: start-up, the main loop, and the shutdown; returns the exit code.
int korvante_main(int argc, char** argv);

// The lower layers reach the dialogs, the pump, the views and the SM list through these;
// start-up installs them first.
void installseams();
