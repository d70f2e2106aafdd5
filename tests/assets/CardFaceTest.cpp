// The card faces as drawn by the generator, read from assets/: the corner (rank and suit
// mark) fits the strip a long column leaves of each card, a red rank and red corner suit
// mark keep enough contrast on a greyed card while still reading as red, and the
// four-colour deck's green, blue and deep red keep theirs on ranks, corner marks and pips,
// the suits still told apart by shape.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/ImageFiles.h"

namespace {

constexpr int kScale = 2;         // pixels per design unit in the PNGs
constexpr int kCornerUnits = 12;  // the corner must end above this line
// Large print's corner, 1.4 times as tall, in pixel rows.
constexpr int kLargeCornerRows = 34;
constexpr float kGrey = 0.5f;  // the tint of cards that cannot move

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
    SDL_Surface* raw = engine::LoadImageFile(path.c_str());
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
RankOnFace Measure(const Image& rank, const Image& front, const Image& suit, float tint,
                   int rows = kCornerUnits * kScale) {
    const int w = rank.w, h = rows;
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
            // The rim is nearly white; the glyph of every colour is far darker.
            glyph[static_cast<std::size_t>(y * w + x)] = r.a > 0.99f && Luminance(r) < 0.3f;
        }
    return Sample(face, glyph, w, h);
}

// The corner suit mark of a suit or picture sprite, greyed with its card by `tint` (the mark
// is part of the tinted sprite): its solid red pixels against the ring of face one design
// unit outside them, within the corner.
RankOnFace MeasureMark(const Image& suit, const Image& front, float tint,
                       int rows = kCornerUnits * kScale) {
    const int w = suit.w, h = rows, x0 = 60 * kScale;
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

// The suit and picture sprites of both decks: "card_spade", "card_spade11", ... and the
// four-colour "card4_heart", ...; in large print "cardL_spade", ... and "cardL4_heart", ...
std::vector<std::string> SuitSprites(bool large = false) {
    const std::string usual = large ? "cardL_" : "card_", four = large ? "cardL4_" : "card4_";
    std::vector<std::string> names;
    for (const std::string& prefix : {usual, four})
        for (const char* s : {"spade", "heart", "club", "diamond"}) {
            names.push_back(prefix + s);
            for (int n = 11; n <= 13; ++n)
                names.push_back(prefix + s + std::to_string(n));
        }
    return names;
}

// Every rank sprite: "card_Black1" ... and the four-colour "card4_Green1" ..., or large
// print's.
std::vector<std::string> RankSprites(bool large = false) {
    const std::string usual = large ? "cardL_" : "card_", four = large ? "cardL4_" : "card4_";
    std::vector<std::string> names;
    for (const std::string& colour :
         {usual + "Black", usual + "Red", four + "DeepRed", four + "Green", four + "Blue"})
        for (int n = 1; n <= 13; ++n)
            names.push_back(colour + std::to_string(n));
    return names;
}

// The rows from the first to the last that hold ink darker than the light rim.
std::pair<int, int> GlyphRows(const Image& img) {
    int first = -1, last = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y).a > 0.99f && Luminance(img.at(x, y)) < 0.3f) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// The mark's typical colour: the median, by luminance, of its solid pixels in the rows
// [top, bottom) (in pixels).
Rgba MedianInk(const Image& img, int top, int bottom) {
    std::vector<Rgba> ink;
    for (int y = std::max(0, top); y < std::min(img.h, bottom); ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y).a > 0.99f) ink.push_back(img.at(x, y));
    EXPECT_GT(ink.size(), 50u);
    if (ink.empty()) return {};
    std::nth_element(ink.begin(), ink.begin() + static_cast<long>(ink.size() / 2), ink.end(),
                     [](const Rgba& a, const Rgba& b) { return Luminance(a) < Luminance(b); });
    return ink[ink.size() / 2];
}

Rgba Tinted(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

TEST(CardFace, RankAndSuitMarkFitTheTopTwelveUnits) {
    for (const bool large : {false, true}) {
        const int rows = large ? kLargeCornerRows : kCornerUnits * kScale;
        for (const std::string& name : RankSprites(large)) {
            const Image img = Load(name);
            ASSERT_GT(img.h, 0) << name;
            int bottom = -1;
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x)
                    if (img.at(x, y).a > 0.04f) bottom = y;
            EXPECT_GE(bottom, 12) << name << " has no rank";
            EXPECT_LT(bottom, rows) << name << " reaches below the corner";
        }
        // The suit and picture sprites hold the corner mark on top, then nothing, then the
        // pip or the picture.
        for (const std::string& name : SuitSprites(large)) {
            const Image img = Load(name);
            ASSERT_GT(img.h, 0) << name;
            const int bottom = CornerBottomRow(img);
            EXPECT_GE(bottom, 8) << name << " has no corner mark";
            EXPECT_LT(bottom, rows) << name << "'s corner mark reaches too low";
        }
    }
}

TEST(CardFace, LargePrintDrawsTheCornerAboutOneAndAHalfTimesAsTall) {
    for (const char* deck : {"", "4"})
        for (const std::string& rank : {std::string(*deck ? "Green" : "Black") + "8",
                                        std::string(*deck ? "Blue" : "Red") + "13"}) {
            const std::string usual = std::string("card") + (*deck ? "4_" : "_") + rank;
            const std::string large = std::string("cardL") + (*deck ? "4_" : "_") + rank;
            const auto [top, bottom] = GlyphRows(Load(usual));
            const auto [largeTop, largeBottom] = GlyphRows(Load(large));
            ASSERT_GT(bottom, top) << usual;
            const float k = static_cast<float>(largeBottom - largeTop + 1) /
                            static_cast<float>(bottom - top + 1);
            // About 1.4, give or take a pixel row of 16.
            EXPECT_GT(k, 1.3f) << large;
            EXPECT_LT(k, 1.55f) << large;
        }
    // The corner suit mark too: its ink rows, the mark alone above the pip.
    const int usual = CornerBottomRow(Load("card_club")) + 1;
    const int large = CornerBottomRow(Load("cardL_club")) + 1;
    EXPECT_GT(static_cast<float>(large) / static_cast<float>(usual), 1.25f);
}

TEST(CardFace, LargePrintKeepsEveryColoursContrastOnWhiteAndOnGrey) {
    const Image front = Load("card_front");
    ASSERT_GT(front.h, 0);
    const Rgba ground = front.at(front.w / 2, front.h / 2);
    for (const std::string& name : RankSprites(/*large=*/true)) {
        // Over the pip of its suit: the face the rank lies on.
        const bool four = name.rfind("cardL4_", 0) == 0;
        const char* suit = name.find("Black") != std::string::npos   ? "spade"
                           : name.find("Green") != std::string::npos ? "club"
                           : name.find("Blue") != std::string::npos  ? "diamond"
                                                                     : "heart";
        const Image rank = Load(name);
        const Image mark = Load(std::string(four ? "cardL4_" : "cardL_") + suit);
        ASSERT_GT(rank.h, 0);
        ASSERT_GT(mark.h, 0);
        const RankOnFace grey = Measure(rank, front, mark, kGrey, kLargeCornerRows);
        const RankOnFace white = Measure(rank, front, mark, 1, kLargeCornerRows);
        EXPECT_GE(Contrast(grey.glyphL, grey.groundL), 3.f) << name << " on grey";
        EXPECT_GE(Contrast(white.glyphL, white.groundL), 4.5f) << name << " on white";
    }
    for (const std::string& name : SuitSprites(/*large=*/true)) {
        const Image img = Load(name);
        ASSERT_GT(img.h, 0) << name;
        if (name.rfind("cardL4_", 0) == 0) {
            const Rgba ink = MedianInk(img, 0, kLargeCornerRows);
            EXPECT_GE(Contrast(Luminance(ink), Luminance(ground)), 4.5f) << name;
            EXPECT_GE(Contrast(Luminance(Tinted(ink, kGrey)), Luminance(Tinted(ground, kGrey))),
                      3.f)
                << name << " on grey";
        } else if (name.find("heart") != std::string::npos ||
                   name.find("diamond") != std::string::npos) {
            const RankOnFace grey = MeasureMark(img, front, kGrey, kLargeCornerRows);
            const RankOnFace white = MeasureMark(img, front, 1, kLargeCornerRows);
            EXPECT_GE(Contrast(grey.glyphL, grey.groundL), 3.f) << name << " greyed";
            EXPECT_GE(Contrast(white.glyphL, white.groundL), 4.5f) << name;
        }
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

TEST(CardFace, EveryFourColourRankStandsOutOnGreyAndOnWhiteInItsOwnHue) {
    const Image front = Load("card_front");
    ASSERT_GT(front.h, 0);
    struct Case {
        const char* colour;
        const char* suit;
        int channel;  // 0 red, 1 green, 2 blue: the one that leads
    };
    for (const Case& c :
         {Case{"DeepRed", "heart", 0}, Case{"Green", "club", 1}, Case{"Blue", "diamond", 2}})
        for (int n = 1; n <= 13; ++n) {
            const std::string name = std::string("card4_") + c.colour + std::to_string(n);
            const Image rank = Load(name);
            const Image suit =
                Load(std::string("card4_") + c.suit + (n > 10 ? std::to_string(n) : ""));
            ASSERT_GT(rank.h, 0);
            ASSERT_GT(suit.h, 0);
            const RankOnFace grey = Measure(rank, front, suit, kGrey);
            const RankOnFace white = Measure(rank, front, suit, 1);
            EXPECT_GE(Contrast(grey.glyphL, grey.groundL), 3.f) << name << " on grey";
            EXPECT_GE(Contrast(white.glyphL, white.groundL), 4.5f) << name << " on white";
            // The glyph's mean takes in its anti-aliased edge, where it meets the light rim.
            const float rgb[3] = {white.glyph.r, white.glyph.g, white.glyph.b};
            for (int k = 0; k < 3; ++k) {
                if (k == c.channel) continue;
                EXPECT_GT(rgb[c.channel], rgb[k] + 0.15f) << name;
            }
        }
}

TEST(CardFace, FourColourMarksAndPipsKeepTheirContrastOnWhiteAndOnGrey) {
    const Image front = Load("card_front");
    ASSERT_GT(front.h, 0);
    // The face's own ground where the marks lie, white and greyed.
    const Rgba ground = front.at(front.w / 2, front.h / 2);
    for (const std::string& name : SuitSprites()) {
        if (name.rfind("card4_", 0) != 0) continue;
        const Image img = Load(name);
        ASSERT_GT(img.h, 0) << name;
        const bool royal = std::isdigit(static_cast<unsigned char>(name.back()));
        std::vector<std::pair<const char*, Rgba>> marks{
            {"corner mark", MedianInk(img, 0, kCornerUnits * kScale)}};
        if (!royal) marks.push_back({"pip", MedianInk(img, 40 * kScale, img.h)});
        for (const auto& [what, ink] : marks) {
            EXPECT_GE(Contrast(Luminance(ink), Luminance(ground)), 4.5f) << name << " " << what;
            EXPECT_GE(Contrast(Luminance(Tinted(ink, kGrey)), Luminance(Tinted(ground, kGrey))),
                      3.f)
                << name << " " << what << " on grey";
        }
    }
}

TEST(CardFace, TheFourSuitsDifferByShapeNotOnlyByColour) {
    // The pips' outlines, pairwise: what one covers and the other does not is a good part of
    // what either covers (the spade's and the club's, the closest, share 83 %).
    const char* const pips[] = {"card_spade", "card4_heart", "card4_club", "card4_diamond"};
    std::vector<Image> images;
    for (const char* p : pips)
        images.push_back(Load(p));
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t k = i + 1; k < images.size(); ++k) {
            const Image &a = images[i], &b = images[k];
            ASSERT_EQ(a.px.size(), b.px.size());
            int both = 0, either = 0;
            for (int y = 40 * kScale; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    const bool inA = a.at(x, y).a > 0.5f, inB = b.at(x, y).a > 0.5f;
                    both += inA && inB;
                    either += inA || inB;
                }
            ASSERT_GT(either, 0);
            EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.9f)
                << pips[i] << " and " << pips[k];
        }
}
