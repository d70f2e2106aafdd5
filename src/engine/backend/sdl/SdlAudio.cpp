#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    constexpr int kBufferSamples = 1024;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        Log::Warning(std::string("no audio device: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    ok_ = true;
}

SdlAudio::~SdlAudio() {
    if (ok_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(clip.path.c_str());
    if (!c) Log::Warning("cannot load sound " + clip.path + ": " + Mix_GetError());
    chunks_[clip.path] = c;
    return c;
}

void SdlAudio::PlayMusic(int source, const AudioClip& clip) {
    if (source == musicSource_ && clip.path == musicPath_ && Mix_PausedMusic()) {
        Mix_ResumeMusic();
        return;
    }
    Stop(source);
    if (clip.path != musicPath_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(clip.path.c_str());
        musicPath_ = music_ ? clip.path : std::string();
        if (!music_) Log::Warning("cannot load music " + clip.path + ": " + Mix_GetError());
    }
    if (music_ && Mix_PlayMusic(music_, -1) == 0) musicSource_ = source;
}

void SdlAudio::Play(int source, const AudioClip& clip, bool loop) {
    if (!ok_) return;
    if (loop) return PlayMusic(source, clip);
    auto it = channels_.find(source);
    if (it != channels_.end() && Mix_Paused(it->second) && Mix_Playing(it->second)) {
        Mix_Resume(it->second);
        return;
    }
    Stop(source);
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0) channels_[source] = ch;
}

void SdlAudio::Pause(int source) {
    if (!ok_) return;
    if (source == musicSource_) Mix_PauseMusic();
    if (auto it = channels_.find(source); it != channels_.end()) Mix_Pause(it->second);
}

void SdlAudio::Stop(int source) {
    if (!ok_) return;
    if (source == musicSource_) {
        Mix_HaltMusic();
        musicSource_ = 0;
    }
    if (auto it = channels_.find(source); it != channels_.end()) {
        Mix_HaltChannel(it->second);
        channels_.erase(it);
    }
}

bool SdlAudio::IsPlaying(int source) const {
    if (!ok_) return false;
    if (source == musicSource_) return Mix_PlayingMusic() && !Mix_PausedMusic();
    auto it = channels_.find(source);
    return it != channels_.end() && Mix_Playing(it->second) && !Mix_Paused(it->second);
}

void SdlAudio::PlayOneShot(int, const AudioClip& clip) {
    if (!ok_) return;
    if (Mix_Chunk* c = Chunk(clip)) Mix_PlayChannel(-1, c, 0);
}

}  // namespace engine
