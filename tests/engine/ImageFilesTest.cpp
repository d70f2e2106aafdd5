// The picture files the game reads and writes, against SDL's own BMP reader and through a
// round trip of each format; broken files give an error, never a crash.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/ImageFiles.h"
#include "support/HeadlessApp.h"

namespace {

// Lets unique_ptr release a surface through SDL, so an ASSERT that returns early leaks nothing.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// 7 x 5 pixels, every one different, with alpha from clear to opaque (odd sizes: no row
// padding hides a wrong pitch).
Surface Sample() {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32));
    // Red encodes x and green encodes y, so a swapped, shifted or flipped pixel shows up. The
    // largest value is alpha at the last pixel, 60 * 4 + 6 = 246, so nothing wraps in a Uint8. The
    // pitch counts bytes, hence the row offset is added before the cast to Uint32.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(30 * x), static_cast<Uint8>(50 * y),
                            static_cast<Uint8>(7 * x + 3 * y), static_cast<Uint8>(60 * y + x));
    return s;
}

// Pixels that differ between two surfaces, compared as RGBA (alpha only where both have it).
int Differences(SDL_Surface* a, SDL_Surface* b) {
    // Surfaces of unlike size give -1, which fails a comparison with 0 just as a differing pixel
    // does.
    if (a->w != b->w || a->h != b->h) return -1;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint8 c[2][4];
            SDL_Surface* both[2] = {a, b};
            for (int i = 0; i < 2; ++i) {
                SDL_Surface* s = both[i];
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                 x * s->format->BytesPerPixel;
                // Zeroed first because a 3-byte pixel fills only part of the value; SDL_GetRGBA
                // then decodes it by the surface's own format, so channel order and depth may
                // differ between the two.
                Uint32 v = 0;
                std::memcpy(&v, p, s->format->BytesPerPixel);
                SDL_GetRGBA(v, s->format, &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
            }
            // A format without an alpha mask reads back as opaque, which would count as a
            // difference against a translucent source.
            const bool alpha = a->format->Amask && b->format->Amask;
            n += c[0][0] != c[1][0] || c[0][1] != c[1][1] || c[0][2] != c[1][2] ||
                 (alpha && c[0][3] != c[1][3]);
        }
    return n;
}

class ImageFilesTest : public ::testing::Test {
  protected:
    // Made as the fixture is constructed, before the test body runs, and removed with everything
    // in it by TearDown.
    std::string dir_ = MakeTempDir();
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void TearDown() override { std::filesystem::remove_all(dir_); }
};

}  // namespace

TEST_F(ImageFilesTest, TheBmpItWritesIsReadAlikeByItsOwnReaderAndBySdl) {
    Surface s = Sample();
    ASSERT_TRUE(engine::SaveBmpFile(s.get(), Path("a.bmp")));
    Surface fast(engine::LoadImageFile(Path("a.bmp")));
    Surface sdl(SDL_LoadBMP(Path("a.bmp").c_str()));
    ASSERT_TRUE(fast && sdl) << SDL_GetError();
    EXPECT_EQ(fast->format->format, SDL_PIXELFORMAT_ARGB8888) << "ready for the window";
    EXPECT_EQ(Differences(fast.get(), s.get()), 0);
    EXPECT_EQ(Differences(sdl.get(), s.get()), 0) << "a BMP any reader takes, rows top down";

    // Mapped instead of read: the same pixels, and what is drawn into them stays in memory.
    engine::FileMapping mapping;
    // The mapping is declared before the surface, so even an early return destroys the surface
    // first, while the memory behind its pixels is still mapped.
    Surface mapped(engine::MapPackedBmp(Path("a.bmp"), mapping));
    ASSERT_TRUE(mapped && mapping);
    EXPECT_EQ(Differences(mapped.get(), s.get()), 0);
    // Overwrites every mapped pixel, then drops the surface and the mapping in that order, so that
    // a write reaching the file would show in the reload below.
    SDL_FillRect(mapped.get(), nullptr, 0);
    mapped.reset();
    mapping = engine::FileMapping();
    Surface again(engine::LoadImageFile(Path("a.bmp")));
    EXPECT_EQ(Differences(again.get(), s.get()), 0) << "the file is not written through";
    ASSERT_EQ(SDL_SaveBMP(s.get(), Path("sdl.bmp").c_str()), 0);
    // The mapping is empty again by now, so the check after this one shows that a refused file
    // leaves it empty.
    EXPECT_EQ(engine::MapPackedBmp(Path("sdl.bmp"), mapping), nullptr) << "not the packer's";
    EXPECT_FALSE(mapping);
}

TEST_F(ImageFilesTest, EachFormatComesBackAsItWasWritten) {
    Surface s = Sample();
    ASSERT_TRUE(engine::SaveQoiFile(s.get(), Path("a.qoi")));
    ASSERT_TRUE(engine::SavePngFile(s.get(), Path("a.png")));
    // This format has no alpha, so the PNG saved from it must be compared with this surface and
    // not with the translucent sample.
    Surface opaque(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB888, 0));
    ASSERT_TRUE(engine::SavePngFile(opaque.get(), Path("rgb.png")));
    // Another program's BMP (bottom up, SDL's layout) is read too.
    ASSERT_EQ(SDL_SaveBMP(s.get(), Path("sdl.bmp").c_str()), 0);
    for (const char* name : {"a.qoi", "a.png", "rgb.png", "sdl.bmp"}) {
        SCOPED_TRACE(name);
        Surface back(engine::LoadRgba(Path(name)));
        ASSERT_TRUE(back) << SDL_GetError();
        EXPECT_EQ(Differences(back.get(), std::string(name) == "rgb.png" ? opaque.get() : s.get()),
                  0);
    }
}

TEST_F(ImageFilesTest, ABrokenOrForeignFileIsAnErrorNotACrash) {
    Surface s = Sample();
    ASSERT_TRUE(engine::SaveBmpFile(s.get(), Path("whole.bmp")));
    ASSERT_TRUE(engine::SaveQoiFile(s.get(), Path("whole.qoi")));
    ASSERT_TRUE(engine::SavePngFile(s.get(), Path("whole.png")));
    // Copies at most the first keep bytes of a file. The min stops resize from padding a shorter
    // file with zeros, and the temporary stream closes at the end of its statement, so the copy is
    // complete on disk before it is loaded.
    auto cut = [&](const std::string& from, const std::string& to, std::size_t keep) {
        std::ifstream in(Path(from), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        bytes.resize(std::min(bytes.size(), keep));
        std::ofstream(Path(to), std::ios::binary).write(bytes.data(), bytes.size());
    };
    cut("whole.bmp", "short.bmp", 200);
    // A BMP starts with a 14-byte file header, so 20 bytes end inside the header that follows it.
    cut("whole.bmp", "head.bmp", 20);
    // The QOI header takes 14 bytes, which leaves 16 for the pixels, too few for 35 pixels that
    // all differ.
    cut("whole.qoi", "short.qoi", 30);
    cut("whole.png", "short.png", 60);
    std::ofstream(Path("text.png"), std::ios::binary) << "not a picture at all";
    for (const char* name :
         {"short.bmp", "head.bmp", "short.qoi", "short.png", "text.png", "missing.qoi"}) {
        SCOPED_TRACE(name);
        // Clears what an earlier load left behind, so the message checked below must come from
        // this one.
        SDL_ClearError();
        Surface none(engine::LoadImageFile(Path(name)));
        EXPECT_FALSE(none);
        EXPECT_STRNE(SDL_GetError(), "");
    }
}
