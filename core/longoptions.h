#pragma once
// The command line's Linux side, read before any host or device is opened: "-h" and "--help"
// print the help, any other argument beginning with "--" is refused (the host options are
// taken out before).

// The process's exit code when the command line ends it here (after the help, or a refusal,
// both printed), else -1.
int longoptions(int argc, char** argv);
