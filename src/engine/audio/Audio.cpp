/*
 * Passes the calls of a source to the current engine's audio system and its device, identified by
 * the source's id. Both may be absent, so each call checks for them first.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
AudioSystem* Sys() {
    return Engine::Current() ? &Engine::Current()->audio() : nullptr;
}
}  // namespace

// Real ids start at 1; 0 marks a source made without an engine.
AudioSource::AudioSource() : id_(Sys() ? Sys()->NewSourceId() : 0) {}

AudioSource::~AudioSource() {
    if (auto* s = Sys())
        if (s->device()) s->device()->Stop(id_);
}

void AudioSource::Play() {
    if (!clip) return;
    // Set even without a device, as isPlaying then falls back on this flag.
    playing_ = true;
    if (auto* s = Sys()) {
        s->RecordPlayed(clip->name);
        if (s->device()) s->device()->Play(id_, *clip, loop);
    }
}

void AudioSource::Pause() {
    playing_ = false;
    if (auto* s = Sys())
        if (s->device()) s->device()->Pause(id_);
}

void AudioSource::Stop() {
    playing_ = false;
    if (auto* s = Sys())
        if (s->device()) s->device()->Stop(id_);
}

bool AudioSource::isPlaying() const {
    // The device is asked first, since the flag stays set when a clip ends by itself.
    if (auto* s = Sys())
        if (s->device()) return s->device()->IsPlaying(id_);
    return playing_;
}

void AudioSource::PlayOneShot(const AudioClip* oneShot) {
    if (!oneShot) return;
    if (auto* s = Sys()) {
        s->RecordPlayed(oneShot->name);
        if (s->device()) s->device()->PlayOneShot(id_, *oneShot);
    }
}

}  // namespace engine
