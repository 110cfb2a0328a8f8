#pragma once
// Quitting by Esc or by the window's close button: with unsaved samples the user is asked
// first, naming them; the Quit button quits without a question.

// Called after each host poll: a close request with nothing unsaved ends the program at the
// next poll, from wherever it is; otherwise the main loop asks (quitasked).
void takecloserequest();
// The main loop's turn: true when a close request waits and the user agreed to quit.
bool quitasked();
// Esc: true when the user agreed to quit.
bool askquit();
