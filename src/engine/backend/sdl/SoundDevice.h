#pragma once
// The sound device the game opens: shared with bench/startup's empty program, so that its
// idle floor wakes as often as the game's sound thread does.
#include <SDL2/SDL_audio.h>

namespace engine {

inline constexpr int kSoundRate = 44100;
inline constexpr SDL_AudioFormat kSoundFormat = AUDIO_S16SYS;
inline constexpr int kSoundChannels = 2;
// 23 ms a buffer at 44.1 kHz: an effect starts within one or two of them after the tap.
inline constexpr int kSoundBufferSamples = 1024;

}  // namespace engine
