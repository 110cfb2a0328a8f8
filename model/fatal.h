#pragma once
// An internal table error that ends the program: its text is on the console already; the
// entry point runs the normal shutdown and ends with exit code 3.
struct Fatal {};
