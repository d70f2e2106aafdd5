#include "engine/backend/sdl/ImageFiles.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#define QOI_MALLOC(size) SDL_malloc(size)
#define QOI_FREE(p) SDL_free(p)
#include <qoi.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A surface owning `pixels` (allocated with SDL_malloc), freed with it.
SDL_Surface* Owning(void* pixels, int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, format);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~SDL_PREALLOC;
    return s;
}

SDL_Surface* LoadQoi(const std::string& path) {
    std::size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes) return nullptr;
    qoi_desc desc{};
    void* pixels = size <= static_cast<std::size_t>(INT32_MAX)
                       ? qoi_decode(bytes, static_cast<int>(size), &desc, 4)
                       : nullptr;
    SDL_free(bytes);
    if (!pixels) {
        SDL_SetError("%s is not a QOI picture that can be read", path.c_str());
        return nullptr;
    }
    return Owning(pixels, static_cast<int>(desc.width), static_cast<int>(desc.height),
                  SDL_PIXELFORMAT_RGBA32);
}

SDL_Surface* LoadPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        SDL_SetError("%s: %s", path.c_str(), png.message);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(png.width), static_cast<int>(png.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        png_image_free(&png);
        return nullptr;
    }
    if (!png_image_finish_read(&png, nullptr, s->pixels, s->pitch, nullptr)) {
        SDL_SetError("%s: %s", path.c_str(), png.message);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

SDL_Surface* LoadImageFile(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return nullptr;
    unsigned char magic[8]{};
    const std::size_t got = SDL_RWread(in, magic, 1, sizeof magic);
    if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        SDL_RWseek(in, 0, RW_SEEK_SET);
        return SDL_LoadBMP_RW(in, 1);
    }
    SDL_RWclose(in);
    if (got >= 4 && std::memcmp(magic, "qoif", 4) == 0) return LoadQoi(path);
    if (got == 8 && png_sig_cmp(magic, 0, 8) == 0) return LoadPng(path);
    SDL_SetError("%s is neither QOI, BMP nor PNG", path.c_str());
    return nullptr;
}

SDL_Surface* LoadRgba(const std::string& path) {
    SDL_Surface* s = LoadImageFile(path);
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

bool SaveQoiFile(const SDL_Surface* s, const std::string& path) {
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * s->w * 4,
                    static_cast<const unsigned char*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(s->w) * 4);
    const qoi_desc desc{static_cast<unsigned>(s->w), static_cast<unsigned>(s->h), 4, QOI_SRGB};
    int size = 0;
    void* bytes = qoi_encode(rgba.data(), &desc, &size);
    if (!bytes) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(bytes, 1, static_cast<std::size_t>(size), out) ==
                         static_cast<std::size_t>(size);
    if (out) ok = std::fclose(out) == 0 && ok;
    SDL_free(bytes);
    return ok;
}

bool SavePngFile(SDL_Surface* surface, const std::string& path) {
    // A picture without alpha (a window's) is written as RGB.
    const bool alpha = surface && surface->format->Amask != 0;
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* px = surface && surface->format->format == format
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, format, 0);
    std::string why = px ? "" : SDL_GetError();
    bool ok = false;
    if (px && SDL_LockSurface(px) == 0) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(px->w);
        png.height = static_cast<png_uint_32>(px->h);
        png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        // Not png_image_write_to_file: after a failed write it removes the file it was
        // given, whatever that is (run as root, even a device such as /dev/full).
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            ok = png_image_write_to_stdio(&png, out, 0, px->pixels, px->pitch, nullptr) != 0;
            if (!ok) why = png.message;
            ok = std::fflush(out) == 0 && !std::ferror(out) && ok;
            ok = std::fclose(out) == 0 && ok;
        }
        if (!ok && why.empty()) why = std::strerror(errno);
        SDL_UnlockSurface(px);
    }
    if (!ok) Log::Error("cannot write " + path + ": " + why);
    if (px && px != surface) SDL_FreeSurface(px);
    return ok;
}

}  // namespace engine
