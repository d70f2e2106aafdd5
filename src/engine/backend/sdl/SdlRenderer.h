#pragma once
// Draws the engine's draw list with an SDL_Renderer: the window's accelerated one, or the
// software one over a surface for headless screenshots. Sprites and text become cached
// textures; text is rasterised at its on-screen pixel size.
//
// The software renderer scales and blends one pixel at a time, so it is given as little to
// do as possible: transparent margins of an image are never drawn, an image is scaled to
// the size it is drawn at once and kept (so the per-frame copy is a plain blend), and a
// fully opaque image is copied without blending.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;

namespace engine {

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
    // Where the last call drew: empty after a whole picture.
    const std::vector<PixelRect>& lastAreas() const { return lastAreas_; }
    // Draws with `renderer` from now on (the old one is about to go): every texture is
    // dropped, the decoded pixels are kept.
    void Rebind(SDL_Renderer* renderer);
    SDL_Renderer* sdl() const { return renderer_; }
    Color clearColor{0.06f, 0.18f, 0.11f, 1};

    // Images kept scaled for the software renderer, and their pixels.
    std::size_t scaledCount() const { return scaled_.size(); }

  private:
    struct Image {
        SDL_Surface* surface = nullptr;  // software renderer: the pixels
        SDL_Texture* texture = nullptr;  // full size, made when first needed
        int w = 0, h = 0;
        int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the part with any opacity
        bool opaque = false;
    };
    struct Quad {
        float sx, sy, sw, sh;  // source pixels
        float dx, dy, dw, dh;  // destination pixels, before turning
        double angle;
        bool flip;
    };
    Image* SpriteImage(const SpriteAsset* sprite);
    Image* TextImage(const DrawCommand& cmd);
    bool MakeImage(Image& img, SDL_Surface* loaded);
    void FreeImage(Image& img);
    SDL_Texture* FullTexture(Image& img);
    void DrawSoftware(Image& img, const Quad& q, SDL_Color color);
    void DrawScaledToo(Image& img, const Quad& q, SDL_Color color);
    // Draws the commands that reach into `area` (null: all of them), clipped to it.
    void DrawCommands(const std::vector<DrawCommand>& commands, int screenW, int screenH,
                      const PixelRect* area);
    void DropTextures(Image& img);

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<PixelRect> lastAreas_;
    std::map<const SpriteAsset*, Image> sprites_;
    using TextKey = std::tuple<const Font*, int, bool, std::string>;
    std::map<TextKey, std::pair<Image, std::list<TextKey>::iterator>> text_;
    std::list<TextKey> textLru_;
    using ScaleKey = std::tuple<const Image*, int, int, int, int, int, int>;
    struct Scaled {
        SDL_Texture* texture;
        std::size_t bytes;
        std::list<ScaleKey>::iterator lru;
    };
    std::map<ScaleKey, Scaled> scaled_;
    std::list<ScaleKey> scaledLru_;
    std::size_t scaledBytes_ = 0;
    void DropScaledOf(const Image* img);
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

}  // namespace engine
