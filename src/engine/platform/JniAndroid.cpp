// Android's part of the Java bridge: the VM comes from SDL, and classes are loaded through
// the loader of SDL's activity. Everything else is JniBridge.
#ifdef __ANDROID__

#include <SDL2/SDL_system.h>

#include "engine/platform/JniBridge.h"

#ifndef FENNICK_PLAYER_CLASS
#define FENNICK_PLAYER_CLASS "com.fennick.solitaire.SolitaireActivity"
#endif

namespace engine {

namespace {

class SdlJniHost final : public JniHost {
  public:
    // Attaches the calling thread when needed (SDL detaches it when the thread ends).
    JNIEnv* Env() override { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }
    jobject ClassLoaderSource(JNIEnv*) override {
        return static_cast<jobject>(SDL_AndroidGetActivity());
    }
};

}  // namespace

JavaBridge& JavaBridge::Default() {
    static SdlJniHost host;
    static JniBridge bridge(host, FENNICK_PLAYER_CLASS);
    return bridge;
}

}  // namespace engine

#endif  // __ANDROID__
