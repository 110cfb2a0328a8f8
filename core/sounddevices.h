#pragma once
// The sound devices the user chose with --output and --input, kept between runs in a file of
// their own beside the settings file, KORVANTE.DEV: a line "output=NAME" and a line
// "input=NAME", names as --list-devices prints them; a missing or empty name is the sound
// server's default.
#include <string>

#include "pc/audio_devices.h"

// The kept choice with what the command line named over it, kept again when that changed it,
// and handed to the host's sound. After the places are found, before the card starts.
void choosesounddevices();

// The file's text for a choice, and the choice a file's text holds (lines it does not know
// are passed over).
std::string devicestext(const pc::AudioDevices& devices);
pc::AudioDevices parsedevices(const std::string& text);
