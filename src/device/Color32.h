#pragma once
#include <cstdint>

// A colour with byte channels, as notifications take it.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
