#pragma once
// The game's picture files, read and written by the libraries made for each format: QOI (the
// packed textures) by qoi.h, BMP (full-screen copies, stored ready to draw) by SDL itself,
// PNG (the window icon, screenshots, the art's sources) by libpng. SDL_image would bring
// every other format's library into the start-up as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

struct SDL_Surface;

namespace engine {

// A surface of 32-bit pixels that owns `pixels` (allocated with SDL_malloc, w * 4 bytes a
// row) and frees them with it; null, and the pixels freed, when it cannot be made.
SDL_Surface* SurfaceOwning(void* pixels, int w, int h, std::uint32_t format);
// The pages of a file mapped into memory, unmapped with it (movable, not copyable).
class FileMapping {
  public:
    FileMapping() = default;
    FileMapping(void* address, std::size_t length) : address_(address), length_(length) {}
    FileMapping(FileMapping&& other) noexcept { *this = std::move(other); }
    FileMapping& operator=(FileMapping&& other) noexcept;
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping();
    explicit operator bool() const { return address_ != nullptr; }

  private:
    void* address_ = nullptr;
    std::size_t length_ = 0;
};

// A BMP that SaveBmpFile wrote, mapped instead of read: the surface's pixels are the file's
// own pages, shared with the system's file cache (a page written to is copied first), so the
// first frame neither reads it nor faults in fresh memory for it. `mapping` holds the pages
// and must outlive the surface. Null, with no error, for any other file (read it instead).
SDL_Surface* MapPackedBmp(const std::string& path, FileMapping& mapping);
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
