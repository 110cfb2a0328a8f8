#pragma once
// SM order strings: the order text the user types or reads from an order file, the parser
// that turns it into the SM order list (core/smlist.h) the mixer walks, and the four SM
// commands of the main screen.
#include <cstdint>

// The SM order text: zero-terminated; the parser cuts it into tokens in place and puts the
// separators back.

// The 257th token of a text ends the parse with this message; the first 256 entries stay.
extern const char* const kSmTooLong;

// Rebuilds the SM order list from SmText and redraws the SM list. Names not in memory are
// loaded and marked; a failing load ends the parse with its message.
void smparse();
// The first sample in use (slot 0..63) whose Name equals name ignoring case, or -1.
int16_t smfind(const char* name);

// Commands 61 "SM: Load order string", 62 "SM: Play", 63 "SM: Remove marked" and
// 64 "SM: Load order file". Other ids do nothing.
void smcommand(int16_t id);
void smloadstring();
void smplay();
void smremovemarked();
void smloadfile();

// Sample s has just been removed from the table and the later slots moved down: the list
// follows. A list that names s is emptied (its sound is gone); higher numbers move down.
void smremoved(int s);
