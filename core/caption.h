#pragma once
// The caption of the program's window: the title line, the active sample's file by its name,
// and " *" while that sample holds unsaved work, as its memory box entry shows.
#include <string>

std::string windowcaption();
