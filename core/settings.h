#pragma once
// The settings file KORVANTE.SET in Homedir: the ten switches between runs.
#include <string>

// Where the settings file lives (core/places.h), with its final slash.
std::string settingsfolder();

// Returns 0, or 1 when the file cannot be written ("File error while saving settings."); the
// old file then stays as it was.
int writesettings();
// Returns 1 when there is no file to read (silently), else 0.
int readsettings();
