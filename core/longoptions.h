#pragma once
// The command line's side read before any host or device is opened: /? and /H print the
// banner and the help, "-h" and "--help" the help with the Linux options, "--desktop" is left
// for the start-up, any other argument beginning with "--" is refused (the host options are
// taken out before).

// The process's exit code when the command line ends it here (after the help, or a refusal,
// both printed), else -1.
int longoptions(int argc, char** argv);

// The option the desktop entry's Exec line passes: the program keeps its files in the user's
// folders and opens the disk box in the music folder.
constexpr const char* kDesktopOption = "--desktop";
bool isdesktopoption(const char* arg);
