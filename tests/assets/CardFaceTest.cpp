// The card faces as drawn by the generator, read from assets/: the corner (rank and suit
// mark) fits the strip a long column leaves of each card, and a red rank and red corner
// suit mark keep enough contrast on a greyed card while still reading as red.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kScale = 2;         // pixels per design unit in the PNGs
constexpr int kCornerUnits = 12;  // the corner must end above this line
constexpr float kGrey = 0.5f;     // the tint of cards that cannot move

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Image Load(const std::string& name) {
    Image img;
    const std::string path =
        std::string(FENNICK_ASSETS_DIR) + "/Textures/GameScreen/" + name + ".png";
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        ADD_FAILURE() << "cannot read " << path;
        return img;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    img.w = s->w;
    img.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            img.px.push_back({row[4 * x] / 255.f, row[4 * x + 1] / 255.f, row[4 * x + 2] / 255.f,
                              row[4 * x + 3] / 255.f});
    }
    SDL_FreeSurface(s);
    return img;
}

// The last pixel row of the ink that starts at the top of the picture: rows are scanned
// downwards until one holds no ink at all. -1 when the top row is already empty of ink.
int CornerBottomRow(const Image& img) {
    int last = -1;
    bool started = false;
    for (int y = 0; y < img.h; ++y) {
        bool ink = false;
        for (int x = 0; x < img.w && !ink; ++x)
            ink = img.at(x, y).a > 0.04f;
        if (ink) {
            started = true;
            last = y;
        } else if (started) {
            break;
        }
    }
    return last;
}

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const Rgba& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

Rgba Over(const Rgba& top, const Rgba& under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

struct RankOnFace {
    Rgba glyph;         // mean colour of the glyph's solid inside
    float glyphL = 0;   // its luminance
    float groundL = 0;  // mean luminance of what lies just outside the glyph
};

// The mean colour and luminance of the `glyph` pixels of `face` (w x h), and the mean
// luminance of the ring two pixels (one design unit) outside them.
RankOnFace Sample(const std::vector<Rgba>& face, const std::vector<char>& glyph, int w, int h) {
    auto near = [&](int x, int y, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx) {
                const int X = x + dx, Y = y + dy;
                if (X >= 0 && Y >= 0 && X < w && Y < h &&
                    glyph[static_cast<std::size_t>(Y * w + X)])
                    return true;
            }
        return false;
    };
    RankOnFace out;
    float gl = 0, grl = 0;
    int ng = 0, nr = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& c = face[static_cast<std::size_t>(y * w + x)];
            if (glyph[static_cast<std::size_t>(y * w + x)]) {
                out.glyph.r += c.r;
                out.glyph.g += c.g;
                out.glyph.b += c.b;
                gl += Luminance(c);
                ++ng;
            } else if (near(x, y, 2) && !near(x, y, 1)) {
                grl += Luminance(c);
                ++nr;
            }
        }
    EXPECT_GT(ng, 20);
    EXPECT_GT(nr, 20);
    if (ng == 0 || nr == 0) return out;
    out.glyph = {out.glyph.r / ng, out.glyph.g / ng, out.glyph.b / ng, 1};
    out.glyphL = gl / ng;
    out.groundL = grl / nr;
    return out;
}

// The rank drawn untinted over the face (front and suit sprites, tinted by `tint`). The
// glyph is the rank sprite's solid, fully coloured pixels; the ground is the ring two
// pixels (one design unit) outside them.
RankOnFace Measure(const Image& rank, const Image& front, const Image& suit, float tint) {
    const int w = rank.w, h = kCornerUnits * kScale;
    std::vector<Rgba> face(static_cast<std::size_t>(w * h));
    std::vector<char> glyph(face.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba under = Over(suit.at(x, y), front.at(x, y));
            under.r *= tint;
            under.g *= tint;
            under.b *= tint;
            const Rgba& r = rank.at(x, y);
            face[static_cast<std::size_t>(y * w + x)] = Over(r, under);
            const float spread = std::max({r.r, r.g, r.b}) - std::min({r.r, r.g, r.b});
            const bool dark = std::max({r.r, r.g, r.b}) < 0.25f;
            glyph[static_cast<std::size_t>(y * w + x)] = r.a > 0.99f && (spread > 0.6f || dark);
        }
    return Sample(face, glyph, w, h);
}

// The corner suit mark of a suit or picture sprite, greyed with its card by `tint` (the mark
// is part of the tinted sprite): its solid red pixels against the ring of face one design
// unit outside them, within the corner.
RankOnFace MeasureMark(const Image& suit, const Image& front, float tint) {
    const int w = suit.w, h = kCornerUnits * kScale, x0 = 60 * kScale;
    std::vector<Rgba> face(static_cast<std::size_t>(w * h));
    std::vector<char> glyph(face.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = Over(suit.at(x, y), front.at(x, y));
            c.r *= tint;
            c.g *= tint;
            c.b *= tint;
            face[static_cast<std::size_t>(y * w + x)] = c;
            const Rgba& s = suit.at(x, y);
            glyph[static_cast<std::size_t>(y * w + x)] =
                x >= x0 && s.a > 0.99f && s.r - std::max(s.g, s.b) > 0.3f;
        }
    return Sample(face, glyph, w, h);
}

std::vector<std::string> SuitSprites() {
    std::vector<std::string> names;
    for (const char* s : {"spade", "heart", "club", "diamond"}) {
        names.push_back(std::string("card_") + s);
        for (int n = 11; n <= 13; ++n)
            names.push_back(std::string("card_") + s + std::to_string(n));
    }
    return names;
}

}  // namespace

TEST(CardFace, RankAndSuitMarkFitTheTopTwelveUnits) {
    for (const char* color : {"Black", "Red"})
        for (int n = 1; n <= 13; ++n) {
            const std::string name = std::string("card_") + color + std::to_string(n);
            const Image img = Load(name);
            ASSERT_GT(img.h, 0) << name;
            int bottom = -1;
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x)
                    if (img.at(x, y).a > 0.04f) bottom = y;
            EXPECT_GE(bottom, 12) << name << " has no rank";
            EXPECT_LT(bottom, kCornerUnits * kScale) << name << " reaches below the corner";
        }
    // The suit and picture sprites hold the corner mark on top, then nothing, then the pip
    // or the picture.
    for (const std::string& name : SuitSprites()) {
        const Image img = Load(name);
        ASSERT_GT(img.h, 0) << name;
        const int bottom = CornerBottomRow(img);
        EXPECT_GE(bottom, 8) << name << " has no corner mark";
        EXPECT_LT(bottom, kCornerUnits * kScale) << name << "'s corner mark reaches too low";
    }
}

TEST(CardFace, ARedRankStandsOutOnGreyAndOnWhiteAndStillLooksRed) {
    const Image front = Load("card_front");
    ASSERT_GT(front.h, 0);
    for (const char* suitName : {"heart", "diamond"})
        for (int n = 1; n <= 13; ++n) {
            const std::string name = "card_Red" + std::to_string(n);
            const Image rank = Load(name);
            const Image suit =
                Load(std::string("card_") + suitName + (n > 10 ? std::to_string(n) : ""));
            ASSERT_GT(rank.h, 0);
            ASSERT_GT(suit.h, 0);
            const RankOnFace grey = Measure(rank, front, suit, kGrey);
            const RankOnFace white = Measure(rank, front, suit, 1);
            EXPECT_GE(Contrast(grey.glyphL, grey.groundL), 3.f)
                << name << " on a grey " << suitName;
            EXPECT_GE(Contrast(white.glyphL, white.groundL), 4.5f)
                << name << " on a white " << suitName;
            // Red next to the black ranks: a strong red, clearly not a dark grey.
            EXPECT_GT(white.glyph.r, 0.6f) << name;
            EXPECT_GT(white.glyph.r - std::max(white.glyph.g, white.glyph.b), 0.45f) << name;
        }
    const RankOnFace black = Measure(Load("card_Black12"), front, Load("card_spade12"), kGrey);
    EXPECT_LT(std::max({black.glyph.r, black.glyph.g, black.glyph.b}), 0.25f);
    EXPECT_GE(Contrast(black.glyphL, black.groundL), 3.f) << "a black rank on grey";
}

// The corner suit mark is greyed with its card: a red one keeps 3 : 1 against the greyed
// face, as the ranks do.
TEST(CardFace, ARedCornerSuitMarkStandsOutOnAGreyedCard) {
    const Image front = Load("card_front");
    ASSERT_GT(front.h, 0);
    for (const char* suitName : {"heart", "diamond"})
        for (const std::string n : {"", "11", "12", "13"}) {
            const std::string name = std::string("card_") + suitName + n;
            const Image suit = Load(name);
            ASSERT_GT(suit.h, 0);
            const RankOnFace grey = MeasureMark(suit, front, kGrey);
            EXPECT_GE(Contrast(grey.glyphL, grey.groundL), 3.f) << name << " greyed";
            const RankOnFace white = MeasureMark(suit, front, 1);
            EXPECT_GE(Contrast(white.glyphL, white.groundL), 4.5f) << name;
        }
}
