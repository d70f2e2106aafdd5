#pragma once
// Sources over SDL2_mixer channels: a playing source holds one channel; one-shots take any
// free channel. A looping clip is the music: it is streamed, decoded as it plays, rather
// than decoded whole before the first frame (half a minute of music is megabytes of
// samples and a good part of the start-up). One source at a time plays music.
//
// The mixer's library is loaded when the device opens, after the first frame: linked, it
// and the dozen libraries behind it that nothing else needs (FluidSynth, JACK, ...) would
// be mapped and relocated before the game could draw. Without it the game plays silent.
//
// Streaming decodes the loop again every time round, most of what a still game costs: once
// the music has streamed a while (so a short session never pays for it), a thread decodes it
// whole with libvorbisfile, and from the next Poll on it plays from memory on a channel of
// its own, from where the stream had got to.
#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct MixerFunctions;

class SdlAudio final : public AudioDevice {
  public:
    // `openNow` false: the sound device is opened by Open (the window does after its first
    // frame is on the screen, which it then shows sooner); music asked for meanwhile waits.
    explicit SdlAudio(bool openNow = true);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    void Open();
    bool ok() const { return ok_; }
    void Play(int source, const AudioClip& clip, bool loop) override;
    void Pause(int source) override;
    void Stop(int source) override;
    bool IsPlaying(int source) const override;
    void PlayOneShot(int source, const AudioClip& clip) override;
    // Called as the window's loop goes round: starts decoding the music when it has streamed
    // long enough, and plays it from memory once decoded.
    void Poll();
    // Seconds the music streams before it is decoded whole (about a tenth of a second of one
    // core, what ten seconds of streaming cost; tests make it 0).
    double decodeAfterSeconds = 5;
    // The mixer's library, loaded by Open (its soname; tests name one that is missing).
    std::string mixerLibrary = "libSDL2_mixer-2.0.so.0";
    // Whether the music now plays from memory.
    bool musicFromMemory() const { return musicChunk_ != nullptr; }

  private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    void PlayMusic(int source, const AudioClip& clip);
    void FreeMusic();
    void TakeDecoded();
    bool ok_ = false;
    bool opening_ = false;  // Open is still to come
    bool audioSubsystem_ = false;
    const MixerFunctions* mix_ = nullptr;  // set once the library is loaded
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> channels_;  // source -> channel
    _Mix_Music* music_ = nullptr;
    std::string musicPath_;
    int musicSource_ = 0;  // 0: no source has the music
    std::optional<std::pair<int, AudioClip>> waitingMusic_;
    // The music decoded whole: the thread, what it made (set before `decoded_`), and the
    // chunk that plays it on a channel of its own, its samples turned to start where the
    // stream was.
    std::thread decoder_;
    std::atomic<bool> decoded_{false};
    std::vector<unsigned char> decodedPcm_;
    std::vector<unsigned char> musicPcm_;
    Mix_Chunk* musicChunk_ = nullptr;
    std::size_t turnedBy_ = 0;   // bytes
    double streamedSince_ = -1;  // when the stream began playing (seconds), -1: not streaming
};

}  // namespace engine
