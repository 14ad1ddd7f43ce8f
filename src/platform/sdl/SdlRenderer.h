// Draws the frame's draw list with an SDL_Renderer: cached textures, tinting, rotation, text, quality levels.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PictureDecoding.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/ScaledPictureCache.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/ui/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace Engine::Sdl {

// Begin fits the logical screen into the output with letterboxing. At full render scale the items
// are drawn straight into the back buffer, clipped to the canvas; below it they are drawn into a
// smaller target texture that End scales up into the canvas. Pictures are loaded by name through
// AssetCatalog::Current().PicturePath; a picture that cannot be loaded is drawn as a plain box.
// On SDL's software renderer, which scales and blends slowly, unturned pictures are drawn 1:1 from
// copies scaled to their pixel size (ScaledPictureCache), opaque ones without blending, and pictures
// of one colour as filled boxes. There, too, a frame whose changes are known redraws only the changed
// rectangles over the last frame, which the window surface keeps: each clipped to its rectangle, the
// background and every item that reaches it drawn again, so its pixels are those of a full redraw.
// It falls back to a full redraw when an item there would take a path whose clipped pixels could
// differ (SDL's own scaling, turning or flipping), and after any change of output, screen or quality.
class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Begin(Vec2 screenSize, Color background) override;
    void Draw(const DrawItem& item) override;
    void End() override;
    void DrawFrame(Vec2 screenSize, Color background, std::span<const DrawItem> items,
                   std::span<const Rect> changed) override;
    const FontMetrics& fontMetrics() const override { return _fonts; }
    // Software renderer: the pictures whose pixels are not held are decoded on the worker pool, and
    // taken when first drawn (waited for if still being decoded); unused ones are let go of after a while.
    void PreparePictures(std::span<const std::string> names) override;
    std::size_t preparingPictures() const { return _preparing.size(); }

    void SetQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return _quality; }
    // Where the last frame's canvas sits in the output, in pixels.
    AreaRect canvas() const { return _outputBox.canvas(); }
    const ScaledPictureCache& scaledPictures() const { return _scaled; }
    // Pixels of loaded pictures held in memory now (scaled copies not counted).
    std::int64_t heldPicturePixels() const;
    // Frames drawn so far by redrawing only their changed rectangles.
    int partialFrames() const { return _partialFrames; }
    size_t cachedTexts() const { return _fonts.cachedTexts(); }

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;        // as loaded; on the software renderer over the same pixels as `pixels`
        SDL_Surface* pixels = nullptr;         // software renderer only: what the scaled copies are made from
        bool opaque = false;                   // every pixel's alpha is 255
        std::optional<std::uint32_t> uniform;  // every pixel is this ARGB colour
        int width = 0, height = 0;             // 0: could not be loaded
        ScaledPictureCache::PictureId id = 0;
        std::string path;                 // software renderer: where the pixels are loaded from again
        std::uint64_t neededFrame = 0;    // the last frame that read the pixels or drew the texture itself
        std::uint64_t onScreenFrame = 0;  // the last frame whose draw list named it, redrawn or not
    };

    Picture* FindPicture(const std::string& name);
    Picture* AddPicture(const std::string& name, Picture picture, const std::string& path);
    Picture LoadSoftwarePicture(const std::string& path);
    // The picture decoded ahead for the file (PreparePictures), waited for; none if none was asked for.
    std::optional<DecodedPicture> TakePrepared(const std::string& path);
    void DropStalePrepared();
    Picture SoftwarePicture(const DecodedPicture& decoded) const;
    // The pictures the items name that are not loaded yet, decoded in parallel (software renderer).
    void LoadNewPictures(std::span<const DrawItem> items);
    // Marks the pictures the draw list names as on screen, with their scaled copies (software renderer).
    void KeepOnScreenPictures(std::span<const DrawItem> items);
    // The picture's pixels and texture, loaded again from its file if they were let go of; false if that fails.
    bool NeedPixels(Picture& picture);
    void PrepareTexture(SDL_Texture* texture) const;
    // Lets go of the pixels of pictures that only their scaled copies have drawn for a while.
    void ReleaseIdlePixels();
    void EndFrame();
    void SharePixelsWithTexture(Picture& picture, SDL_Surface* own) const;
    SDL_Texture* Texture(Picture& picture);
    void DrawPicture(Picture& picture, const DrawItem& item, const AreaRect& dest);
    bool DrawSoftwarePixels(Picture& picture, const DrawItem& item, const AreaRect& dest);
    void FillUniform(Picture& picture, const DrawItem& item, const SDL_Rect& pixels);
    void DrawTexture(SDL_Texture* texture, bool opaque, const DrawItem& item, const AreaRect& dest);
    void DrawText(const DrawItem& item);
    int TextPixelSize(const DrawItem& item) const;
    void DrawUnclipped(const DrawItem& item);
    // The clip every item is drawn within (the canvas, or a changed rectangle); none: the whole target.
    void SetBaseClip(const SDL_Rect* clip);
    bool EnsureTarget(int width, int height);
    bool CanRedrawOnly(Vec2 screenSize, std::span<const DrawItem> items, std::span<const Rect> changed);
    bool ClipsExactly(const DrawItem& item);
    void RedrawOnly(Vec2 screenSize, Color background, std::span<const DrawItem> items, std::span<const Rect> changed);

    static constexpr int kFillStripRows = 64;
    // Frames a picture's pixels are kept after the last draw that needed them (not one served by a
    // scaled copy) or the last frame it was on screen: a tween of its size needs them every frame; a
    // picture on screen keeps them (and its scaled copies), so a whole redraw never decodes it again.
    static constexpr std::uint64_t kKeepPixelsFrames = 8;
    // Frames a picture decoded ahead waits to be drawn before it is let go of (10 s at 60 frames a second).
    static constexpr std::uint64_t kKeepPreparedFrames = 600;

    SDL_Renderer* _renderer;
    bool _software;
    std::uint32_t _outputFormat;  // pixel format of what is drawn into: opaque pictures are kept in it
    SdlFonts _fonts;
    ScaledPictureCache _scaled;
    std::vector<ScaledPictureCache::PictureId> _onScreen;  // reused each frame
    RenderQuality _quality;
    std::map<std::string, Picture, std::less<>> _pictures;
    struct Preparing {
        std::future<DecodedPicture> decoded;
        std::uint64_t askedFrame = 0;
    };
    std::map<std::string, Preparing, std::less<>> _preparing;  // by file path
    ScaledPictureCache::PictureId _nextPictureId = 1;
    std::uint64_t _frame = 1;        // frames drawn
    Picture _white;                  // 1x1, for plain boxes (rotatable and tintable like pictures)
    SDL_Texture* _target = nullptr;  // the smaller frame below full render scale
    int _targetWidth = 0, _targetHeight = 0;
    bool _drawingToTarget = false;
    bool _hasBaseClip = false;
    std::array<int, 4> _baseClip{};  // x, y, w, h in pixels of what is drawn into
    // What the output holds: the last frame, drawn straight into it at full scale on the software renderer.
    bool _keptFrame = false;
    int _partialFrames = 0;
    Vec2 _keptScreen;
    int _keptOutputW = 0, _keptOutputH = 0;
    Letterbox _outputBox;  // logical -> output pixels
    Letterbox _drawBox;    // logical -> what is drawn into (output or target)
};

}  // namespace Engine::Sdl
