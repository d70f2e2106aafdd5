/*
 * Reads pictures into SDL surfaces and writes surfaces out again. LoadImageFile reads the first
 * 128 bytes once and picks a reader by them; LoadRgba runs on top of it and converts where needed.
 * MapPackedBmp accepts the same packed BMP but leaves the pixels in the file's mapped pages
 * instead of copying them. SaveBmpFile and PackedBmpSize must agree on every header offset, or
 * saved files lose the fast path and go through SDL's reader. Decoded pixels pass to their surface
 * through SurfaceOwning, so they have to come from SDL's allocator.
 */
#include "engine/backend/sdl/ImageFiles.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
// Where this is not defined, MapPackedBmp just returns null and callers have to read the file
// instead.
#define FENNICK_MAP_FILES 1
#endif

#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
// qoi_decode's result becomes a surface's pixels, which SDL frees with SDL_free. Plain malloc here
// would mix two allocators.
#define QOI_MALLOC(size) SDL_malloc(size)
#define QOI_FREE(p) SDL_free(p)
#include <qoi.h>

#include "engine/core/Log.h"

namespace engine {

SDL_Surface* SurfaceOwning(void* pixels, int w, int h, Uint32 format) {
    if (!pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, format);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    // SDL sets this flag on surfaces made from a caller's pixels, and SDL_FreeSurface then leaves
    // the pixels alone. Clearing it is what hands the memory over to the surface.
    s->flags &= ~SDL_PREALLOC;
    return s;
}

namespace {

SDL_Surface* LoadQoi(const std::string& path) {
    std::size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    if (!bytes) return nullptr;
    // qoi.h fills what a cut file lacks with its last pixel: the end marker must be there.
    static constexpr unsigned char kEnd[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    // A 14-byte header and the 8-byte end marker make 22 bytes the least a file can have. The size
    // is tested first, so the comparison cannot start before the buffer; the upper limit is there
    // because qoi_decode takes the length as an int.
    const bool whole = size >= 14 + sizeof kEnd && size <= static_cast<std::size_t>(INT32_MAX) &&
                       std::memcmp(static_cast<const unsigned char*>(bytes) + size - sizeof kEnd,
                                   kEnd, sizeof kEnd) == 0;
    qoi_desc desc{};
    // Asking for 4 channels makes a file without alpha come out as RGBA too, which the w * 4 row
    // length in SurfaceOwning depends on.
    void* pixels = whole ? qoi_decode(bytes, static_cast<int>(size), &desc, 4) : nullptr;
    SDL_free(bytes);
    if (!pixels) {
        SDL_SetError("%s is not a QOI picture that can be read", path.c_str());
        return nullptr;
    }
    return SurfaceOwning(pixels, static_cast<int>(desc.width), static_cast<int>(desc.height),
                         SDL_PIXELFORMAT_RGBA32);
}

SDL_Surface* LoadPng(const std::string& path) {
    png_image png{};
    // libpng's simplified reader refuses a png_image whose version is not set before the first
    // call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        SDL_SetError("%s: %s", path.c_str(), png.message);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(png.width), static_cast<int>(png.height), 32, SDL_PIXELFORMAT_RGBA32);
    // Once the read has begun, the png_image holds libpng's state. png_image_finish_read releases
    // it by itself, so only this path, which never gets that far, has to free it.
    if (!s) {
        png_image_free(&png);
        return nullptr;
    }
    // Decodes straight into the surface, using its pitch as the row stride. The stride counts
    // components, which equals bytes here because each component is 8 bits.
    if (!png_image_finish_read(&png, nullptr, s->pixels, s->pitch, nullptr)) {
        SDL_SetError("%s: %s", path.c_str(), png.message);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// The BMP the packer writes (SaveBmpFile): 32-bit pixels in the window's ARGB order, rows top
// down from an offset that keeps them aligned. Such a file is read in one piece straight into
// the surface's pixels; any other BMP goes through SDL's reader.
constexpr int kBmpFileHeader = 14, kBmpInfoHeader = 108, kBmpPixelsAt = 128;
constexpr Uint32 kBmpBitFields = 3;

// Puts the value together byte by byte, so `p` needs no alignment and the machine's byte order
// does not matter: 80 07 00 00 gives 0x780, or 1920.
Uint32 Le32(const unsigned char* p) {
    return p[0] | (Uint32{p[1]} << 8) | (Uint32{p[2]} << 16) | (Uint32{p[3]} << 24);
}

void PutLe32(unsigned char* p, Uint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The size of the packer's BMP whose first kBmpPixelsAt bytes are `head`; false for any
// other file.
bool PackedBmpSize(const unsigned char* head, Sint32& w, Sint32& h) {
    // Both outputs are written before the header is checked, so they mean nothing when the result
    // is false.
    w = static_cast<Sint32>(Le32(head + 18));
    // A top-down BMP stores its height negated: 0xFFFFFBC8 is -1080 and gives 1080. A bottom-up
    // file ends up negative here and fails h > 0.
    h = -static_cast<Sint32>(Le32(head + 22));
    // The pixels are used exactly as stored, which matches ARGB8888 only on a little-endian
    // machine. The limit of 65536 keeps w * 4 well within an int.
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && head[0] == 'B' && head[1] == 'M' &&
           Le32(head + 10) == kBmpPixelsAt && Le32(head + 14) == kBmpInfoHeader && w > 0 && h > 0 &&
           w < 65536 && h < 65536 && head[28] == 32 && head[29] == 0 &&
           Le32(head + 30) == kBmpBitFields && Le32(head + 54) == 0x00FF0000u &&
           Le32(head + 58) == 0x0000FF00u && Le32(head + 62) == 0x000000FFu &&
           Le32(head + 66) == 0xFF000000u;
}

// Null means either another kind of BMP or a failed read; LoadImageFile answers both by trying
// SDL's reader.
SDL_Surface* ReadPackedBmp(SDL_RWops* in, const unsigned char* head) {
    Sint32 w = 0, h = 0;
    if (!PackedBmpSize(head, w, h)) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    void* pixels = SDL_malloc(bytes);
    if (!pixels) return nullptr;
    // Reading the pixels as one item of `bytes` bytes makes a short read return 0, so a cut file
    // is not taken for a whole one.
    if (SDL_RWseek(in, kBmpPixelsAt, RW_SEEK_SET) != kBmpPixelsAt ||
        SDL_RWread(in, pixels, bytes, 1) != 1) {
        SDL_free(pixels);
        SDL_SetError("the pixels of a BMP end early");
        return nullptr;
    }
    return SurfaceOwning(pixels, w, h, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
    if (this != &other) {
        this->~FileMapping();
        // Emptying `other` leaves the pages with one owner: its destructor then finds a null
        // address and unmaps nothing.
        address_ = std::exchange(other.address_, nullptr);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

FileMapping::~FileMapping() {
#ifdef FENNICK_MAP_FILES
    if (address_) munmap(address_, length_);
#endif
    address_ = nullptr;
}

SDL_Surface* MapPackedBmp(const std::string& path, FileMapping& mapping) {
#ifdef FENNICK_MAP_FILES
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    unsigned char head[kBmpPixelsAt];
    Sint32 w = 0, h = 0;
    // The order of the tests matters: the header is looked at only when all 128 bytes arrived, and
    // w and h only once it is accepted. The file must also hold every pixel, since touching a
    // mapped page past its end raises SIGBUS. A 1920 x 1080 picture needs 128 + 8294400 = 8294528
    // bytes.
    const bool ours = fstat(fd, &st) == 0 && pread(fd, head, sizeof head, 0) == kBmpPixelsAt &&
                      PackedBmpSize(head, w, h) &&
                      static_cast<std::uint64_t>(st.st_size) >=
                          kBmpPixelsAt + static_cast<std::uint64_t>(w) * h * 4;
    // A private mapping may be writable although the file is open for reading only; what is drawn
    // into the surface never reaches the file.
    void* pages = ours ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE, fd, 0)
                       : MAP_FAILED;
    // The mapping stays valid without the descriptor.
    close(fd);
    if (pages == MAP_FAILED) return nullptr;
    // Unmaps the pages on return if no surface can be made.
    FileMapping held(pages, static_cast<std::size_t>(st.st_size));
    // Unlike in SurfaceOwning, SDL_PREALLOC stays set, so freeing the surface leaves the pages to
    // the FileMapping.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(pages) + kBmpPixelsAt,
                                                        w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    // `mapping` changes only on success, and what it held before is unmapped then. A surface still
    // using those older pages must be gone by this point.
    if (s) mapping = std::move(held);
    return s;
#else
    (void)path;
    (void)mapping;
    return nullptr;
#endif
}

SDL_Surface* LoadImageFile(const std::string& path) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return nullptr;
    unsigned char head[kBmpPixelsAt]{};
    // Items of one byte make `got` a byte count, so a file shorter than 128 bytes can still be
    // recognised.
    const std::size_t got = SDL_RWread(in, head, 1, sizeof head);
    if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
        if (got == sizeof head)
            if (SDL_Surface* s = ReadPackedBmp(in, head)) {
                SDL_RWclose(in);
                return s;
            }
        // ReadPackedBmp may have moved the stream, and SDL's reader expects the file header first.
        // The 1 makes SDL close the stream, on failure as well.
        SDL_RWseek(in, 0, RW_SEEK_SET);
        return SDL_LoadBMP_RW(in, 1);
    }
    SDL_RWclose(in);
    const unsigned char* magic = head;
    if (got >= 4 && std::memcmp(magic, "qoif", 4) == 0) return LoadQoi(path);
    if (got >= 8 && png_sig_cmp(magic, 0, 8) == 0) return LoadPng(path);
    SDL_SetError("%s is neither QOI, BMP nor PNG", path.c_str());
    return nullptr;
}

SDL_Surface* LoadRgba(const std::string& path) {
    SDL_Surface* s = LoadImageFile(path);
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    // The source surface is freed whether or not the conversion works, so a null result leaves
    // nothing to release.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

bool SaveQoiFile(const SDL_Surface* s, const std::string& path) {
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    // qoi_encode wants rows with no gap between them, while a surface's pitch may exceed w * 4;
    // hence the copy row by row.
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
    // fclose stands before `ok` so that the file is closed even after a failed write. Buffered
    // bytes may reach the disk only here, so its result counts too.
    if (out) ok = std::fclose(out) == 0 && ok;
    SDL_free(bytes);
    return ok;
}

bool SaveBmpFile(SDL_Surface* surface, const std::string& path) {
    // The conversion makes a new surface even when the format already matches, so `argb` can be
    // freed below without touching the caller's.
    SDL_Surface* argb =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!argb) return false;
    const std::size_t row = static_cast<std::size_t>(argb->w) * 4;
    unsigned char head[kBmpPixelsAt]{};
    head[0] = 'B';
    head[1] = 'M';
    PutLe32(head + 2, static_cast<Uint32>(kBmpPixelsAt + row * argb->h));
    // The two headers take 14 + 108 = 122 bytes; the 6 zero bytes after them bring the pixels to
    // offset 128.
    PutLe32(head + 10, kBmpPixelsAt);
    PutLe32(head + kBmpFileHeader, kBmpInfoHeader);
    PutLe32(head + 18, static_cast<Uint32>(argb->w));
    PutLe32(head + 22, static_cast<Uint32>(-argb->h));  // top down
    head[26] = 1;                                       // one plane
    head[28] = 32;
    PutLe32(head + 30, kBmpBitFields);
    PutLe32(head + 34, static_cast<Uint32>(row * argb->h));
    PutLe32(head + 54, 0x00FF0000u);
    PutLe32(head + 58, 0x0000FF00u);
    PutLe32(head + 62, 0x000000FFu);
    PutLe32(head + 66, 0xFF000000u);
    head[70] = 'B';  // colour space "sRGB", as the four bytes 'BGRs'
    head[71] = 'G';
    head[72] = 'R';
    head[73] = 's';
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(head, 1, sizeof head, out) == sizeof head;
    // Writes w * 4 bytes of each row and leaves out any padding in the pitch, because the readers
    // take the rows as adjoining. The loop ends at the first failed write.
    for (int y = 0; ok && y < argb->h; ++y)
        ok = std::fwrite(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch, 1, row,
                         out) == row;
    if (out) ok = std::fclose(out) == 0 && ok;
    SDL_FreeSurface(argb);
    return ok;
}

bool SavePngFile(SDL_Surface* surface, const std::string& path) {
    // A picture without alpha (a window's) is written as RGB.
    const bool alpha = surface && surface->format->Amask != 0;
    const Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // A surface already in the right format is used as it is, so only a converted copy is freed at
    // the end.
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
            // `ok` comes last in both lines so that the flush and the close run even after a
            // failure.
            ok = std::fflush(out) == 0 && !std::ferror(out) && ok;
            ok = std::fclose(out) == 0 && ok;
        }
        // errno serves only when neither SDL nor libpng has given a reason, as when fopen fails.
        if (!ok && why.empty()) why = std::strerror(errno);
        SDL_UnlockSurface(px);
    }
    if (!ok) Log::Error("cannot write " + path + ": " + why);
    if (px && px != surface) SDL_FreeSurface(px);
    return ok;
}

}  // namespace engine
