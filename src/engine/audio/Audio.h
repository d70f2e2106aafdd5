#pragma once
// Audio sources and clips. The engine records every clip played (for the automation dump
// and tests); a device, when attached, makes the sound.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::string path;
};

// What a backend plays sounds with. Source ids are stable for a source's life.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void Play(int source, const AudioClip& clip, bool loop) = 0;
    virtual void Pause(int source) = 0;
    virtual void Stop(int source) = 0;
    virtual bool IsPlaying(int source) const = 0;
    virtual void PlayOneShot(int source, const AudioClip& clip) = 0;
};

class AudioSystem {
  public:
    void SetDevice(AudioDevice* device) { device_ = device; }
    AudioDevice* device() const { return device_; }
    void RecordPlayed(const std::string& name) { played_.push_back(name); }
    const std::vector<std::string>& played() const { return played_; }
    std::size_t dumpCursor = 0;
    int NewSourceId() { return ++sources_; }

  private:
    AudioDevice* device_ = nullptr;
    std::vector<std::string> played_;
    int sources_ = 0;
};

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    const AudioClip* clip = nullptr;
    bool loop = false;
    void Play();
    void Pause();
    void Stop();
    // Without a device a started source counts as playing until paused or stopped.
    bool isPlaying() const;
    void PlayOneShot(const AudioClip* oneShot);

  private:
    int id_;
    bool playing_ = false;
};

}  // namespace engine
