// Draws the frame's draw list with an SDL_Renderer: cached textures, tinting, rotation, text, quality levels.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Renderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/SdlFonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine::Sdl {

// Begin fits the logical screen into the output with letterboxing. At full render scale the items
// are drawn straight into the back buffer, clipped to the canvas; below it they are drawn into a
// smaller target texture that End scales up into the canvas. Pictures are loaded by name through
// AssetCatalog::Current().PicturePath; a picture that cannot be loaded is drawn as a plain box.
class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Begin(Vec2 screenSize, Color background) override;
    void Draw(const DrawItem& item) override;
    void End() override;
    const FontMetrics& fontMetrics() const override { return _fonts; }

    void SetQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return _quality; }
    // Where the last frame's canvas sits in the output, in pixels.
    AreaRect canvas() const { return _outputBox.canvas(); }

private:
    SDL_Texture* Picture(const std::string& name);
    void DrawTexture(SDL_Texture* texture, const DrawItem& item, const AreaRect& dest);
    void DrawText(const DrawItem& item);
    bool EnsureTarget(int width, int height);

    SDL_Renderer* _renderer;
    SdlFonts _fonts;
    RenderQuality _quality;
    std::map<std::string, SDL_Texture*, std::less<>> _pictures;  // nullptr: could not be loaded
    SDL_Texture* _white = nullptr;   // 1x1, for plain boxes (rotatable and tintable like pictures)
    SDL_Texture* _target = nullptr;  // the smaller frame below full render scale
    int _targetWidth = 0, _targetHeight = 0;
    bool _drawingToTarget = false;
    Letterbox _outputBox;  // logical -> output pixels
    Letterbox _drawBox;    // logical -> what is drawn into (output or target)
};

}  // namespace Engine::Sdl
