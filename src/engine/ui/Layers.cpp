/*
 * Searches a small fixed table in either direction, from layer name to index and back.
 */
#include "engine/ui/Layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<int, const char*>, 4> kLayers{{
    {0, "Default"},
    {5, "UI"},
    {8, "POP"},
    {9, "BUSY"},
}};
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    for (auto& [index, n] : kLayers)
        if (name == n) return index;
    // Test for this before building a mask: Bit(-1) yields bit 31.
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (auto& [index, n] : kLayers)
        if (index == layer) return n;
    return "";
}

}  // namespace engine
