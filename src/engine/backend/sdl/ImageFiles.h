#pragma once
// The game's picture files, read and written by the libraries made for each format: QOI (the
// packed textures) by qoi.h, BMP (full-screen copies, stored ready to draw) by SDL itself,
// PNG (the window icon, screenshots, the art's sources) by libpng. SDL_image would bring
// every other format's library into the start-up as well.
#include <string>

struct SDL_Surface;

namespace engine {

// A new surface holding the picture at `path` (the format is told by its first bytes), or
// null with SDL's error set. QOI and PNG come as SDL_PIXELFORMAT_RGBA32.
SDL_Surface* LoadImageFile(const std::string& path);
// LoadImageFile, converted to SDL_PIXELFORMAT_RGBA32 when it is not.
SDL_Surface* LoadRgba(const std::string& path);
// Writes `surface` as a BMP of 32-bit ARGB pixels, top down, that LoadImageFile reads without
// decoding (other programs read it as any BMP); false when it cannot.
bool SaveBmpFile(SDL_Surface* surface, const std::string& path);
// Writes an RGBA32 surface as a QOI file; false when it cannot.
bool SaveQoiFile(const SDL_Surface* surface, const std::string& path);
// Writes `surface` as a PNG, RGBA (RGB when it has no alpha); false (and logged) when any
// write fails, including the file's closing (a full disk shows only there).
bool SavePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace engine
