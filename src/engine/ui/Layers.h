#pragma once
// The engine's layer table. Pages live on "UI", pop-ups on "POP"; nothing lives on "BUSY",
// so a camera listening to it alone receives no touches.
#include <string>

namespace engine {

class LayerMask {
  public:
    // -1 for a name not in the table.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The single bit of a layer; the index is taken modulo 32 the way a 32-bit shift is.
    static unsigned Bit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
};

}  // namespace engine
