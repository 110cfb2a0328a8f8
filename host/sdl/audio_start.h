#pragma once
// SDL's audio brought up quietly: the sound servers tried before ALSA, and ALSA's own error
// printer silenced, so that nothing but the program's own line reaches the terminal. A driver
// the user names in SDL_AUDIODRIVER is taken as it is.
namespace host {

// False when no audio driver starts.
bool start_audio_quietly();

}  // namespace host
