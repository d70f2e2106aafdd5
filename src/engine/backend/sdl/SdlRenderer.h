#pragma once
// Draws the engine's draw list with an SDL_Renderer: the window's accelerated one, or the
// software one over a surface (headless screenshots, a window without a graphics card).
// Sprites and text become cached textures; text is rasterised at its on-screen pixel size.
//
// Pixels are decoded when a sprite is first drawn: its own file, the sheet it is packed in
// (one texture for all of its sprites), or, for a tall picture kept in bands, only the
// bands in view and next to it. ReleaseSprites frees what no live widget shows any more.
//
// The software renderer blends one pixel at a time, so it is given as little to do as
// possible. Without a GPU it copies pixels into the target surface itself, in the target's
// own channel order: an image is scaled to the size it is drawn at once and kept; the
// opaque core of each such copy (the largest rectangle of opaque pixels) is copied without
// blending, and only the parts round it are blended; a tinted sprite's core is kept tinted,
// so that only those parts are modulated as they are drawn; and whatever a later core
// hides (the cards under the stock's top card, the covered part of every card in a column,
// the clear under the felt) is not drawn at all. Transparent margins are never drawn. A
// picture in bands is scaled a band of rows at a time, to exactly the pixels of scaling it
// whole.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/Overdraw.h"
#include "engine/ui/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;

namespace engine {

struct TextureSheet;

// The part of a 32-bit surface's rectangle (x, y, w, h) with any opacity, in the surface's
// pixels (w 0 when all clear), and whether every pixel of the rectangle is opaque.
struct VisibleBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;
};
VisibleBox FindVisibleBox(const SDL_Surface* surface, int x, int y, int w, int h);

class SdlRenderer final : public Renderer {
  public:
    // A picture in bands is scaled this many rows of the result at a time.
    static constexpr int kScaledBandRows = 128;
    // `target`: the surface a software renderer draws into, which it then fills itself; null
    // for a GPU (or for a software renderer left to draw everything through SDL_Renderer).
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) override;
    // The software renderer draws into pixels that stay put between frames.
    bool KeepsPicture() const override { return software_; }
    void RenderAreas(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                     const std::vector<PixelRect>& areas) override;
    void ReleaseSprites(const std::set<const SpriteAsset*>& gone,
                        const std::set<const SpriteAsset*>& live) override;
    // Where the last call drew: empty after a whole picture.
    const std::vector<PixelRect>& lastAreas() const { return lastAreas_; }
    // Draws with `renderer` into `target` from now on (the old ones are about to go): every
    // texture and copy is dropped, the decoded pixels are kept. Software renderers only.
    void Rebind(SDL_Renderer* renderer, SDL_Surface* target);
    SDL_Renderer* sdl() const { return renderer_; }
    Color clearColor{0.06f, 0.18f, 0.11f, 1};
    // Every quad drawn whole, its colour modulated as it is copied, however much of it a
    // later one hides: the pictures the short cuts above must give too (tests).
    bool plainDrawing = false;
    // The software renderer's own copies and fills since the last Render or RenderAreas
    // began, and the pixels they wrote.
    struct CopyStats {
        std::size_t blits = 0, pixels = 0;
        std::size_t turned = 0;  // of them, turned quads from their kept frames
    };
    const CopyStats& lastCopies() const { return lastCopies_; }
    // The copies of sprites made since the last Render or RenderAreas began: of which (its
    // band of the result, for a picture in bands; else -1), at what size, and whether from a
    // copy made ahead (tools/packed_textures.txt) rather than from its decoded file.
    struct MadeCopy {
        const SpriteAsset* sprite;
        int width, height, band;
        bool ahead;
    };
    const std::vector<MadeCopy>& copiesMade() const { return copiesMade_; }

    // What is held: decoded files (own, sheets, bands), and the scaled copies of the
    // software renderer with their pixels.
    std::size_t heldBytes();
    // Whether any pixels of `sprite` are decoded; how many bands of a banded one.
    bool Holds(const SpriteAsset* sprite) const;
    std::size_t BandsHeld(const SpriteAsset* sprite) const;

  private:
    struct Image {
        SDL_Surface* surface = nullptr;  // software renderer: the pixels, in copyFormat_
        SDL_Surface* owner = nullptr;    // what owns surface's pixels, when not surface
        SDL_Texture* texture = nullptr;  // full size, made when first needed
        int w = 0, h = 0;
        int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the part with any opacity
        bool opaque = false;
        int textX = -1, textY = 0;  // a text's place in the text sheet (GPU only)
    };
    // On a GPU every text is drawn from one sheet, filled as texts come and emptied when
    // full, so that a row of labels binds one texture.
    struct TextSheet {
        Image image;
        int x = 0, y = 0, shelf = 0;
    };
    // What a sprite's quad draws from: sprite pixel (x, y) is pixel (x + offX, y + offY) of
    // `img`. A `part` of an image (a sheet, a band) draws only its box of it, a sheet's
    // with the `ring` of pixels round it.
    struct View {
        Image* img = nullptr;
        int offX = 0, offY = 0, w = 0, h = 0;
        int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
        bool opaque = false, part = false, ring = false;
        // A sprite of a sheet not decoded yet (img null until it is needed): its copies
        // are kept under the sheet, so a kept or scaled-ahead copy needs no decoding.
        const TextureSheet* sheet = nullptr;
        const SpriteAsset* sprite = nullptr;
    };
    // A copy: its owner (image or banded sprite), source rectangle, size, band.
    using ScaleKey = std::tuple<const void*, int, int, int, int, int, int, int>;
    struct Quad {
        float sx, sy, sw, sh;  // source pixels of the sprite
        float dx, dy, dw, dh;  // destination pixels, before turning
        double angle;
        bool flip;
    };
    // The bands of a tall picture: decoded ones, the ones in view this frame (or next to
    // it), and the bands of its scaled copy drawn this frame.
    struct Bands {
        std::map<std::size_t, Image> decoded;
        std::set<std::size_t> wanted;
        std::set<int> scaledDrawn;
        bool drawn = false;
    };
    // Part of an image at the size it is drawn at, for the software renderer's own copies:
    // its pixels (a copy of its own, or the image's where no scaling is needed), seen as
    // surfaces that blend, copy or modulate; its opaque core and the parts round it that
    // show anything; the core multiplied by each tint it was drawn with.
    struct Copy {
        SDL_Surface* blend = nullptr;  // owns the pixels of a scaled copy
        SDL_Surface* copy = nullptr;
        SDL_Surface* modulate = nullptr;
        int w = 0, h = 0;
        PixRect core;
        std::vector<PixRect> around;
        std::map<std::uint32_t, SDL_Surface*> tinted;
        std::size_t bytes = 0;
        std::list<ScaleKey>::iterator lru;
        std::uint64_t frame = 0;        // the last drawing that used it
        const Image* viewOf = nullptr;  // whose pixels it shows, when not its own
        SDL_Surface* owner = nullptr;   // what holds the pixels `blend` views, if anything
        FileMapping mapping;            // or the file's pages they are (after the surfaces go)
    };
    // A turned quad as SDL_RenderCopyEx blends it: where it lies from the destination's
    // corner, and the pixels that blend to exactly the same; like a copy, its opaque core
    // is copied without blending (`copy` views the pixels for that) and hides what lies
    // beneath, and only the parts round it that show anything are blended.
    using TurnKey = std::tuple<const void*, int, int, int, int, int, int, float, float, int, bool>;
    struct Turned {
        SDL_Surface* pixels = nullptr;
        SDL_Surface* copy = nullptr;
        PixRect core;
        std::vector<PixRect> around;
        int x = 0, y = 0;
        std::size_t bytes = 0;
        std::list<TurnKey>::iterator lru;
        std::uint64_t frame = 0;
    };
    // A blit the software renderer makes itself: `from` of `source` to `to` on the target.
    struct Blit {
        SDL_Surface* source;
        int fx, fy, tx, ty, w, h;
        std::uint8_t r, g, b, a;  // the colour and alpha it is modulated by
    };
    // How a quad is drawn: by its blits (plain quads), or through SDL_Renderer.
    struct Plan {
        std::size_t first = 0, count = 0;
        bool blits = false, hidden = false;
    };

    Image* FileImage(const std::string& path, const SpriteAsset* sprite);
    // `decode` false: a sheet's sprite is viewed without decoding the sheet (Decoded does).
    bool SpriteView(const SpriteAsset* sprite, View& v, bool decode = true);
    Image* Decoded(View& v);
    View Standalone(const SpriteAsset* sprite, const View& inSheet);
    Image* TextImage(const DrawCommand& cmd);
    // `box`: the visible box when known without looking (w 0 when not).
    bool MakeImage(Image& img, SDL_Surface* loaded, const VisibleBox* box = nullptr);
    // Places a text's pixels in the text sheet; false when it cannot.
    bool PlaceText(Image& img, SDL_Surface* rgba);
    void FreeImage(Image& img);
    SDL_Texture* FullTexture(Image& img);
    void DrawScaledToo(const View& v, const Quad& q, SDL_Color color);
    // Plans the blits of a quad of `v` (false: it is drawn through SDL_Renderer instead).
    bool PlanSoftware(View& v, const Quad& q, SDL_Color color, const PixRect& clip,
                      const SpriteAsset* sprite, Plan& plan);
    // What SDL_RenderCopyEx is given for a turned or mirrored quad; false: nothing shows.
    bool TurnGeometry(const View& v, const Quad& q, SDL_Rect& src, SDL_FRect& dst,
                      SDL_FPoint& centre) const;
    double TurnAngle(double angle) const;
    // What SDL_RenderCopyEx would blend for the quad, kept; null when it cannot be learnt.
    Turned* TurnedFrame(Image& img, const SDL_Rect& src, const SDL_FRect& dst,
                        const SDL_FPoint& centre, double angle, bool flip);
    void DropTurnedOf(const void* owner);  // null: all
    void FreeTurned(Turned& t);
    // The copy of `src` of `v`'s image at dstW x dstH (scaled ahead, or made now); null when
    // it cannot be had.
    Copy* CopyOf(View& v, const SDL_Rect& src, int dstW, int dstH);
    // Adds the blits that show `c` at (x, y) within `clip`, less what later cores hide, and
    // adds its core to them.
    void PlanCopy(Copy& c, int x, int y, SDL_Color color, const PixRect& clip);
    SDL_Surface* TintedCore(Copy& c, SDL_Color color);
    void RunBlits(const Plan& plan);
    // `view`: the part of the screen the command may show, whatever area is being drawn.
    void DrawBands(const SpriteAsset* sprite, const Quad& q, SDL_Color color, const SDL_Rect& view);
    Image* Band(const SpriteAsset* sprite, std::size_t index);
    void SettleBands();
    // Draws the commands that reach into `area` (null: all of them), clipped to it, first
    // filling it with the clear colour (software: where the picture does not hide it).
    void DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                      const PixelRect* area, bool clearFirst);
    // The scaled copy of `src` of `owner` (an image, or a banded sprite's band), made by
    // `make` when not kept.
    Copy* Scaled(const void* owner, const SDL_Rect& src, int dstW, int dstH, int band,
                 const std::function<Copy()>& make);
    // `opaque`: every pixel is known to be opaque.
    Copy MakeCopy(SDL_Surface* pixels, bool owned, bool opaque);
    // The pixels of a copy scaled ahead, in the copies' format: mapped from the file where
    // they can be (`mapping` then holds them), else read (`holder` may hold them).
    SDL_Surface* AheadCopy(const std::string& path, FileMapping& mapping, SDL_Surface*& holder);
    void FreeCopy(Copy& c);
    void DropScaledOf(const void* owner);
    void DropScaledIf(const std::function<bool(const ScaleKey&, const Copy&)>& drop);
    void DropScaledCopies();
    void EachImage(const std::function<void(Image&)>& fn);
    // Software drawing: the target surface, whose clip SDL_Renderer also sets.
    void TargetClip(const SDL_Rect* r);

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    bool software_ = false;
    std::uint32_t copyFormat_ = 0;  // the channel order of the software renderer's pixels
    std::uint32_t coreFormat_ = 0;  // the same for pixels copied without blending
    PixRect viewport_;              // where the picture lies on the target
    std::vector<PixelRect> lastAreas_;
    std::map<std::string, Image> files_;
    std::map<const SpriteAsset*, Image> standalone_;
    std::map<const SpriteAsset*, Bands> bands_;
    using TextKey = std::tuple<const Font*, int, bool, std::string>;
    std::map<TextKey, std::pair<Image, std::list<TextKey>::iterator>> text_;
    std::list<TextKey> textLru_;
    TextSheet textSheet_;
    std::map<ScaleKey, Copy> scaled_;
    std::list<ScaleKey> scaledLru_;
    std::size_t scaledBytes_ = 0;
    Covers covers_;
    std::vector<Blit> blits_;
    std::vector<Plan> plans_;
    std::uint64_t frame_ = 0;
    CopyStats lastCopies_;
    std::vector<MadeCopy> copiesMade_;
    // Turned frames, in steps of 1 / kTurnSteps degrees, and the target they are learnt on.
    static constexpr double kTurnSteps = 1;
    bool turnCache_ = false;
    std::map<TurnKey, Turned> turned_;
    std::list<TurnKey> turnedLru_;
    std::size_t turnedBytes_ = 0;
    SDL_Texture* capture_ = nullptr;
    int captureSide_ = 0;
};

// A software renderer over its own surface, for screenshots without a window. The surface has
// the pixel format of a desktop window's, so that what is tested and measured here is what
// a window without a graphics card does.
class SoftwareCanvas {
  public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    SdlRenderer& renderer() { return *renderer_; }
    // Resizes the surface when the screen size changed.
    void EnsureSize(int width, int height);
    bool SavePng(const std::string& path) const;
    SDL_Surface* surface() const { return surface_; }

  private:
    void Create(int width, int height);
    void Release();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// The red, green and blue of pixel (x, y) of a 32-bit surface.
void PixelRgb(const SDL_Surface* surface, int x, int y, std::uint8_t& r, std::uint8_t& g,
              std::uint8_t& b);

}  // namespace engine
