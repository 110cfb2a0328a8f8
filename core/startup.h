#pragma once
// The program's entry point: start-up, the main loop, and the shutdown; returns the exit code.
int korvante_main(int argc, char** argv);
