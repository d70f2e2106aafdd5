#pragma once
// Sources over SDL2_mixer channels: a playing source holds one channel; one-shots take any
// free channel. A looping clip is the music: it is streamed, decoded as it plays, rather
// than decoded whole before the first frame (half a minute of music is megabytes of
// samples and a good part of the start-up). One source at a time plays music.
#include <map>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudio final : public AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return ok_; }
    void Play(int source, const AudioClip& clip, bool loop) override;
    void Pause(int source) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;
    void PlayOneShot(int source, const AudioClip& clip) override;

  private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    void PlayMusic(int source, const AudioClip& clip);
    bool ok_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channels_;  // source -> channel
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    int musicSource_ = 0;  // 0: no source has the music
};

}  // namespace engine
