#pragma once
// The settings file KORVANTE.SET in Homedir: the ten switches between runs.
#include <string>

// Where the settings file lives (core/places.h), with its final slash.
std::string settingsfolder();

// Failed when the file cannot be written ("File error while saving settings."); the old file
// then stays as it was.
enum class SettingsWrite { Written, Failed };
SettingsWrite writesettings();
// NoFile when there is no file to read (said only when something other than a file stands in
// its place); Read also when it was refused with its message.
enum class SettingsRead { Read, NoFile };
SettingsRead readsettings();
