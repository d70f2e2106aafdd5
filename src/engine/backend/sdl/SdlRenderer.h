#pragma once
// Draws the engine's draw list with an SDL_Renderer: the window's accelerated one, or the
// software one over a surface for headless screenshots. Sprites and text become cached
// textures; text is rasterised at its on-screen pixel size.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/ui/Render.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(const std::vector<DrawCommand>& commands, int screenW, int screenH) override;
    SDL_Renderer* sdl() const { return renderer_; }
    Color clearColor{0.06f, 0.18f, 0.11f, 1};

  private:
    SDL_Texture* SpriteTexture(const SpriteAsset* sprite);
    SDL_Texture* TextTexture(const DrawCommand& cmd);
    SDL_Renderer* renderer_;
    std::map<const SpriteAsset*, SDL_Texture*> sprites_;
    using TextKey = std::tuple<const Font*, int, bool, std::string>;
    std::map<TextKey, std::pair<SDL_Texture*, std::list<TextKey>::iterator>> text_;
    std::list<TextKey> textLru_;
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
