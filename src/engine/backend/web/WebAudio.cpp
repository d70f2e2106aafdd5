/*
 * Forwards the engine's audio calls to the sound object of the browser page through small
 * JavaScript functions, which take a source number, a clip's path or both. No playback state is
 * kept here: whether a source is playing is asked of the page each time.
 */
#include "engine/backend/web/WebAudio.h"

#include <emscripten.h>

namespace engine {

namespace {
// The page's sound (fennick.js); a page without it stays silent.
EM_JS(void, PagePlay, (int source, const char* path, int loop), {
    if (Module.fennickSound) Module.fennickSound.play(source, UTF8ToString(path), loop != 0);
});
EM_JS(void, PagePause, (int source), {
    if (Module.fennickSound) Module.fennickSound.pause(source);
});
EM_JS(void, PageStop, (int source), {
    if (Module.fennickSound) Module.fennickSound.stop(source);
});
EM_JS(int, PagePlaying, (int source),
      { return Module.fennickSound && Module.fennickSound.playing(source) ? 1 : 0; });
EM_JS(void, PageOneShot, (const char* path), {
    if (Module.fennickSound) Module.fennickSound.oneShot(UTF8ToString(path));
});
EM_JS(void, PageStopAll, (), {
    if (Module.fennickSound) Module.fennickSound.stopAll();
});
}  // namespace

WebAudio::~WebAudio() {
    // Sound belongs to the page, not to this object, so destroying the object would not by itself
    // silence it.
    PageStopAll();
}

void WebAudio::Play(int source, const AudioClip& clip, bool loop) {
    PagePlay(source, clip.path.c_str(), loop ? 1 : 0);
}

void WebAudio::Pause(int source) {
    PagePause(source);
}

void WebAudio::Stop(int source) {
    PageStop(source);
}

bool WebAudio::IsPlaying(int source) const {
    return PagePlaying(source) != 0;
}

void WebAudio::PlayOneShot(int, const AudioClip& clip) {
    PageOneShot(clip.path.c_str());
}

}  // namespace engine
