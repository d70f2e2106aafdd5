#pragma once
// Sources over SDL2_mixer channels: a playing source holds one channel; one-shots take any
// free channel.
#include <map>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;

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
    bool ok_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channels_;  // source -> channel
};

}  // namespace engine
