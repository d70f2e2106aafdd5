// The band-by-band scaling of tall pictures must give SDL's own scaling to the last bit, or
// the help's rules would look different from one backend to the other.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/backend/sdl/Stretch.h"

using engine::StretchLinearRows;

// The random picture is scaled twice, whole by SDL and in bands by StretchLinearRows, and the two
// results are compared byte for byte.
TEST(Stretch, BandsMatchSdlsScalingOfTheWholePicture) {
    struct Case {
        int sw, sh, dw, dh, band;
    };
    // The fixed seed gives the same pixels on each run, so a failing row can be reproduced.
    std::mt19937 rng(7);
    // The small sizes cover enlarging, shrinking, an unchanged size and a single source row. Some
    // heights do not divide evenly: 97 rows in bands of 5 leave a last band of 2.
    for (Case c : {Case{1492, 4016, 1194, 3213, 128},  // the rules at 1280 pixels
                   Case{1492, 4016, 2387, 6426, 128},  // and at 2560
                   Case{37, 41, 23, 97, 5}, Case{160, 228, 113, 155, 64}, Case{2, 2, 9, 9, 4},
                   Case{9, 9, 2, 2, 1}, Case{7, 300, 7, 300, 50}, Case{5, 1, 3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh);
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormat(0, c.sw, c.sh, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* dst =
            SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(src->pixels);
        for (int i = 0; i < src->pitch * c.sh; ++i)
            px[i] = static_cast<Uint8>(rng());
        ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, dst, nullptr), 0) << SDL_GetError();

        std::vector<Uint8> bands(static_cast<std::size_t>(c.dw) * c.dh * 4);
        for (int r0 = 0; r0 < c.dh; r0 += c.band) {
            const int rows = std::min(c.band, c.dh - r0);
            int first = 0, last = 0;
            engine::StretchSourceRows(c.sh, c.dh, r0, rows, first, last);
            // StretchLinearRows gets its source only through this callback, so a read outside the
            // range StretchSourceRows gave for the band fails here.
            auto row = [&](int y) {
                EXPECT_GE(y, first);
                EXPECT_LE(y, last) << "a row outside the ones said to be needed";
                return px + y * src->pitch;
            };
            StretchLinearRows(row, c.sw, c.sh, bands.data() + r0 * c.dw * 4, c.dw * 4, c.dw, c.dh,
                              r0, rows);
        }
        // Rows are compared one by one because bands is packed at dw * 4 bytes a row, while the
        // SDL surface has its own pitch.
        for (int y = 0; y < c.dh; ++y)
            ASSERT_EQ(std::memcmp(bands.data() + y * c.dw * 4,
                                  static_cast<Uint8*>(dst->pixels) + y * dst->pitch, c.dw * 4),
                      0)
                << "row " << y;
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
}
