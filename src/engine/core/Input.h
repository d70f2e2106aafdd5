#pragma once
// Keys the game reads. Escape is the back key of a phone.
namespace engine {

enum class KeyCode { Escape };

class Input {
  public:
    // The key went down / up during this frame's input phase.
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
};

}  // namespace engine
