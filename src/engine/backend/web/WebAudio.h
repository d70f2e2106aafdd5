#pragma once
// Sound in a browser page, played by the page itself (web/page/fennick.js): the music in an
// audio element, which the browser decodes natively away from the game's thread, and the
// short clips from Web Audio buffers, whose context runs only while one of them sounds. (SDL's
// own output mixes in a script processor on the page's thread all the time, even silent.)
// The same rules as the desktop's device: one source at a time has the music, a paused
// source resumes where it was, one-shots take no source.
#include "engine/audio/Audio.h"

namespace engine {

class WebAudio final : public AudioDevice {
  public:
    ~WebAudio() override;
    // The window's calls to the desktop's device: the page itself holds sound until the first
    // frame and decodes the music, so there is nothing to open or to poll.
    void Open() {}
    void Poll() {}
    void Play(int source, const AudioClip& clip, bool loop) override;
    void Pause(int source) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;
    void PlayOneShot(int source, const AudioClip& clip) override;
};

}  // namespace engine
