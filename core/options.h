#pragma once
// The command line: options begin with "/", everything else names a sample file.
#include <cstdint>

// Index (1 or more) of the first argument that is the option, or 0.
int FindOption(int count, char** args, const char* option);

// An argument is an option when it begins with "/", unless it is a Linux path: one with a
// further "/" in it, or one that names an existing file. "-h" and "--help" ask for the help.
bool isoption(const char* arg);
bool ishelp(const char* arg);

// The title line, and the banner that prints it (a format of the title and a second line).
extern const char* const kTitle;
extern const char* const kBanner;
// The help text of /? and /H.
extern const char* const kHelp;

// The sound card's choice from /C, /A and /I; fatal is the message that ends the start-up,
// or null.
struct CardChoice {
    int16_t card;  // 3 SoundBlaster, 4 Covox Sound Master II
    uint16_t port;
    int16_t irq;
    int32_t minrec, maxrec, minplay, maxplay;
    const char* fatal;
};
CardChoice choosecard(int count, char** args);

// The palette from /P: 0..5, and 0 for anything else.
int16_t palettechoice(int count, char** args);
