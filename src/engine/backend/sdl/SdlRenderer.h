#pragma once
// Draws the engine's draw list with an SDL_Renderer: the window's accelerated one, or the
// software one over a surface (headless screenshots, a window without a graphics card).
// Sprites and text become cached textures; text is rasterised at its on-screen pixel size.
//
// Pixels are decoded when a sprite is first drawn: its own file, the sheet it is packed in
// (one texture for all of its sprites), or, for a tall picture kept in bands, only the
// bands in view and next to it. ReleaseSprites frees what no live widget shows any more.
//
// The software renderer scales and blends one pixel at a time, so it is given as little to
// do as possible: transparent margins of an image are never drawn, an image is scaled to
// the size it is drawn at once and kept (so the per-frame copy is a plain blend), and a
// fully opaque image is copied without blending. A picture in bands is scaled a band of
// rows at a time, to exactly the pixels of scaling it whole.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;

namespace engine {

// The part of an RGBA32 surface's rectangle (x, y, w, h) with any opacity, in the surface's
// pixels (w 0 when all clear), and whether every pixel of the rectangle is opaque.
struct VisibleBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool opaque = false;
};
VisibleBox FindVisibleBox(const SDL_Surface* rgba, int x, int y, int w, int h);
// An image file as RGBA32 pixels (the caller frees them); null when it cannot be read.
SDL_Surface* LoadRgba(const std::string& path);

class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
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
    // Draws with `renderer` from now on (the old one is about to go): every texture is
    // dropped, the decoded pixels are kept. Software renderers only.
    void Rebind(SDL_Renderer* renderer);
    SDL_Renderer* sdl() const { return renderer_; }
    Color clearColor{0.06f, 0.18f, 0.11f, 1};

    // What is held: decoded files (own, sheets, bands), and the scaled copies of the
    // software renderer with their pixels.
    std::size_t heldBytes();
    // Whether any pixels of `sprite` are decoded; how many bands of a banded one.
    bool Holds(const SpriteAsset* sprite) const;
    std::size_t BandsHeld(const SpriteAsset* sprite) const;

  private:
    struct Image {
        SDL_Surface* surface = nullptr;  // software renderer: the pixels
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
    };
    // A scaled copy: its owner (image or banded sprite), source rectangle, size, band.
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

    Image* FileImage(const std::string& path);
    bool SpriteView(const SpriteAsset* sprite, View& v);
    View Standalone(const SpriteAsset* sprite, const View& inSheet);
    Image* TextImage(const DrawCommand& cmd);
    bool MakeImage(Image& img, SDL_Surface* loaded);
#ifdef __EMSCRIPTEN__
    // An image the page has decoded itself, put straight into a texture; false when it has
    // none (the file is then read here).
    bool TakePageImage(const std::string& path, Image& img);
#endif
    // Places a text's pixels in the text sheet; false when it cannot.
    bool PlaceText(Image& img, SDL_Surface* rgba);
    void FreeImage(Image& img);
    SDL_Texture* FullTexture(Image& img);
    void DrawSoftware(const View& v, const Quad& q, SDL_Color color, const SpriteAsset* sprite);
    void DrawScaledToo(const View& v, const Quad& q, SDL_Color color);
    // `view`: the part of the screen the command may show, whatever area is being drawn.
    void DrawBands(const SpriteAsset* sprite, const Quad& q, SDL_Color color, const SDL_Rect& view);
    Image* Band(const SpriteAsset* sprite, std::size_t index);
    void SettleBands();
    // Draws the commands that reach into `area` (null: all of them), clipped to it.
    void DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                      const PixelRect* area);
    // The scaled copy of `src` of `owner` (an image, or a banded sprite's band), made by
    // `make` when not kept.
    SDL_Texture* Scaled(const void* owner, const SDL_Rect& src, int dstW, int dstH, int band,
                        const std::function<SDL_Surface*()>& make);
    void DropScaledOf(const void* owner);
    void DropScaledIf(const std::function<bool(const ScaleKey&)>& drop);
    void DropScaledCopies();
    void EachImage(const std::function<void(Image&)>& fn);

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<PixelRect> lastAreas_;
    std::map<std::string, Image> files_;
    std::map<const SpriteAsset*, Image> standalone_;
    std::map<const SpriteAsset*, Bands> bands_;
    using TextKey = std::tuple<const Font*, int, bool, std::string>;
    std::map<TextKey, std::pair<Image, std::list<TextKey>::iterator>> text_;
    std::list<TextKey> textLru_;
    TextSheet textSheet_;
    struct ScaledCopy {
        SDL_Texture* texture;
        std::size_t bytes;
        std::list<ScaleKey>::iterator lru;
    };
    std::map<ScaleKey, ScaledCopy> scaled_;
    std::list<ScaleKey> scaledLru_;
    std::size_t scaledBytes_ = 0;
};

// A software renderer over its own RGBA surface, for screenshots without a window.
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

// Writes `surface` as a PNG file; false (logged) when any write fails, including the last
// one when the file is closed (a full disk shows only there).
bool SavePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace engine
