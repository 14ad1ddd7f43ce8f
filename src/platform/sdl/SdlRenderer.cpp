// SDL_Renderer drawing of the draw list, the picture cache, and the render-scale target.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/assets/AssetCatalog.h"
#include "platform/log/Log.h"
#include "platform/sdl/PictureDecoding.h"
#include "platform/ui/Damage.h"

namespace Engine::Sdl {
namespace {

// Draws a frame's items through SDL_Renderer, straight to the output or, at a render scale below
// 1, into a target texture that End stretches over the canvas. Begin sets up the boxes and the
// base clip, Draw narrows the clip, and DrawUnclipped passes the item on to picture or text
// drawing. On the software renderer pictures also keep their pixels, from which _scaled makes
// resized and tinted copies, and DrawFrame may repaint just the changed rectangles over the last
// frame. The counter _frame, advanced by EndFrame, decides when idle pixels and unclaimed decodes
// are let go.
SDL_ScaleMode ScaleModeFor(TextureFilter filter) {
    switch (filter) {
        case TextureFilter::Nearest:
            return SDL_ScaleModeNearest;
        case TextureFilter::Linear:
            return SDL_ScaleModeLinear;
        case TextureFilter::Best:
            return SDL_ScaleModeBest;
    }
    return SDL_ScaleModeLinear;
}

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 to 1 are clamped before the
// cast to a byte.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const AreaRect& r) { return {r.x, r.y, r.width, r.height}; }

bool IsSoftware(SDL_Renderer* renderer) {
    // A failed query counts as not software, which leaves the plain texture path.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The window's format when it is 32-bit without alpha (what the software renderer draws into), else ARGB.
Uint32 OutputFormat(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888) return format;
    return static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

// The item's colour as ScaledPictureCache bakes it: opaque pictures keep their alpha for surface
// alpha, which has a fast blitter of its own; pictures with an alpha channel take all four channels.
Uint32 BakedTint(Color color, bool opaque) {
    // For red 1, green 0.5, blue 0 and alpha 0.5 an opaque picture gives 0xFFFF8000, and one with
    // an alpha channel 0x80FF8000.
    const Uint32 a = opaque ? 255u : Channel(color.a);
    return (a << 24) | (Uint32{Channel(color.r)} << 16) | (Uint32{Channel(color.g)} << 8) | Channel(color.b);
}

// The counterpart of BakedTint: what the bake left out is applied while drawing. For a picture
// with an alpha channel nothing is left, or its alpha would count twice.
Color LeftToModulate(Color color, bool opaque) { return {1, 1, 1, opaque ? color.a : 1.0f}; }

// Opaque pictures at full alpha skip blending, which the software renderer then copies straight.
void SetModulation(SDL_Texture* texture, bool opaque, Color color) {
    const Uint8 alpha = Channel(color.a);
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // Tests the rounded byte, so an alpha of 0.999, which rounds to 255, also skips blending.
    SDL_SetTextureBlendMode(texture, opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

TextAlign HorizontalAlign(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextAlign::Center;
        default:
            return TextAlign::Right;
    }
}

// 0 top, 0.5 middle, 1 bottom (in the y-down area).
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer),
      _software(IsSoftware(renderer)),
      _outputFormat(OutputFormat(renderer)),
      _fonts(renderer),
      _scaled(renderer) {
    // One white pixel serves as the picture for filled boxes and stands in for pictures that did
    // not load; the item's colour tints it.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white) {
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        _white.texture = SDL_CreateTextureFromSurface(_renderer, white);
        SDL_FreeSurface(white);
    }
    _white.opaque = true;
    // Being uniform sends it to FillUniform on the software renderer, so no scaled copy is needed
    // for an opaque box.
    _white.uniform = 0xFFFFFFFFu;
    _white.width = _white.height = 1;
    // Needs an id like any picture, because FillUniform keeps its translucent strips in _scaled
    // under it.
    _white.id = _nextPictureId++;
    if (_software) {
        _white.pixels = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, _outputFormat);
        if (_white.pixels) SDL_FillRect(_white.pixels, nullptr, SDL_MapRGBA(_white.pixels->format, 255, 255, 255, 255));
    }
}

SdlRenderer::~SdlRenderer() {
    // Decodes nobody took still own a surface. Getting each result waits for its worker, and the
    // surface is then freed here.
    for (auto& [path, preparing] : _preparing) SDL_FreeSurface(preparing.decoded.get().pixels);
    for (auto& [name, picture] : _pictures) {
        // A surface made over a texture's pixels does not own them, so freeing it after the
        // texture frees nothing twice.
        SDL_DestroyTexture(picture.texture);
        SDL_FreeSurface(picture.pixels);
    }
    SDL_DestroyTexture(_white.texture);
    SDL_FreeSurface(_white.pixels);
    SDL_DestroyTexture(_target);
}

void SdlRenderer::SetQuality(const RenderQuality& quality) {
    _quality = quality;
    // The last frame was drawn with the old settings, so the next one has to be drawn whole.
    _keptFrame = false;
    const SDL_ScaleMode mode = ScaleModeFor(quality.filter);
    // The scale mode belongs to each texture, so those already made have to be told as well; later
    // ones read _quality when they are created.
    for (auto& [name, picture] : _pictures)
        if (picture.texture) SDL_SetTextureScaleMode(picture.texture, mode);
    if (_target) SDL_SetTextureScaleMode(_target, mode);
}

// Keeps the target while its size stays the same. On failure _target is left null, so the caller
// draws at full scale and the next frame tries again.
bool SdlRenderer::EnsureTarget(int width, int height) {
    if (_target && _targetWidth == width && _targetHeight == height) return true;
    SDL_DestroyTexture(_target);
    _target = SDL_CreateTexture(_renderer, _outputFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_target) {
        Log::Warning(std::string("No render target, drawing at full scale: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(_target, ScaleModeFor(_quality.filter));
    SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);  // the frame covers the canvas: no blending on the way out
    _targetWidth = width;
    _targetHeight = height;
    return true;
}

void SdlRenderer::Begin(Vec2 screenSize, Color background) {
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    // Remembered for CanRedrawOnly: a partial redraw is valid only over a frame of the same screen
    // and output size.
    _keptScreen = screenSize;
    _keptOutputW = outputW;
    _keptOutputH = outputH;
    _outputBox = Letterbox::Fit(screenSize, {static_cast<float>(outputW), static_cast<float>(outputH)});
    const AreaRect canvas = _outputBox.canvas();

    // Target and clip are reset first, since the bars belong to the window and not to the
    // render-scale target.
    SDL_SetRenderTarget(_renderer, nullptr);
    SetBaseClip(nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // The bars, when there are any: a full-output clear costs as much as a picture on the software renderer.
    const bool bars = canvas.x > 0 || canvas.y > 0 || canvas.width < static_cast<float>(outputW) ||
                      canvas.height < static_cast<float>(outputH);
    if (bars) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }

    // Rounded up so that a fraction of a pixel is still covered: a canvas 801 wide at scale 0.5
    // gets a target 401 wide.
    const int targetW = static_cast<int>(std::ceil(canvas.width * _quality.renderScale));
    const int targetH = static_cast<int>(std::ceil(canvas.height * _quality.renderScale));
    _drawingToTarget = _quality.renderScale < 1.0f && targetW > 0 && targetH > 0 && EnsureTarget(targetW, targetH);
    // Room for about two frames' worth of scaled pictures: a full-screen background and the items over it.
    const float drawnW = _drawingToTarget ? static_cast<float>(targetW) : canvas.width;
    const float drawnH = _drawingToTarget ? static_cast<float>(targetH) : canvas.height;
    // Counted at the size pictures are really drawn: for 1920 by 1080 the cap is 4147200 pixels.
    // The product is taken in 64 bits.
    _scaled.SetPixelCap(2 * static_cast<std::int64_t>(std::ceil(drawnW)) *
                        static_cast<std::int64_t>(std::ceil(drawnH)));
    SDL_SetRenderDrawColor(_renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
    if (_drawingToTarget) {
        SDL_SetRenderTarget(_renderer, _target);
        SDL_RenderClear(_renderer);
        // Items are now placed in target pixels, while _outputBox still says where End puts the
        // result.
        _drawBox = Letterbox::Fit(screenSize, {static_cast<float>(targetW), static_cast<float>(targetH)});
    } else {
        // Filling just the canvas leaves the bars alone, and the base clip keeps items from
        // spilling over them.
        const SDL_Rect clip{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                            static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};
        SetBaseClip(&clip);
        SDL_RenderFillRect(_renderer, &clip);
        _drawBox = _outputBox;
    }
}

// Keeps its own copy of the rectangle, so that Draw can intersect an item's clip with it and put
// it back afterwards. Null means no base clip.
void SdlRenderer::SetBaseClip(const SDL_Rect* clip) {
    _hasBaseClip = clip != nullptr;
    if (clip) _baseClip = {clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(_renderer, clip);
}

// A clipped item is drawn within its clip and the base clip together; the rounding is the same in a
// full frame and in a changed rectangle, so both put the same pixels.
void SdlRenderer::Draw(const DrawItem& item) {
    if (item.color.a <= 0) return;
    if (!item.clipped) {
        DrawUnclipped(item);
        return;
    }
    const AreaRect area = _drawBox.ToArea(item.clip);
    // Rounds the edges and not the width, so neighbouring clips meet without a gap or overlap: x
    // 10.4 with width 5.3 runs from 10 to 16, where rounding the width alone would end it at 15.
    const int x0 = static_cast<int>(std::lround(area.x)), y0 = static_cast<int>(std::lround(area.y));
    SDL_Rect clip{x0, y0, static_cast<int>(std::lround(area.x + area.width)) - x0,
                  static_cast<int>(std::lround(area.y + area.height)) - y0};
    const SDL_Rect base{_baseClip[0], _baseClip[1], _baseClip[2], _baseClip[3]};
    if (_hasBaseClip && !SDL_IntersectRect(&clip, &base, &clip)) return;
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(_renderer, &clip);
    DrawUnclipped(item);
    // Restores the base clip, or the next unclipped item would be cut to this one's.
    SDL_RenderSetClipRect(_renderer, _hasBaseClip ? &base : nullptr);
}

void SdlRenderer::DrawUnclipped(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Text:
            DrawText(item);
            return;
        case DrawKind::Rect:
            DrawPicture(_white, item, _drawBox.ToArea(item.dest));
            return;
        case DrawKind::Sprite:
        case DrawKind::Image: {
            Picture* picture = item.picture.empty() ? nullptr : FindPicture(item.picture);
            // A picture that failed to load stays in the cache with width 0; the item is then
            // drawn as a box in its own colour.
            const bool loaded = picture && picture->width > 0;
            DrawPicture(loaded ? *picture : _white, item, _drawBox.ToArea(item.dest));
            return;
        }
    }
}

void SdlRenderer::End() {
    // A later partial redraw needs the output to still hold this frame at its final pixels, which
    // is counted on only for the software renderer drawing without the target.
    _keptFrame = _software && !_drawingToTarget;
    if (_drawingToTarget) {
        SDL_SetRenderTarget(_renderer, nullptr);
        const SDL_FRect canvas = ToSdl(_outputBox.canvas());
        SDL_RenderCopyF(_renderer, _target, nullptr, &canvas);
    }
    SetBaseClip(nullptr);
    EndFrame();
}

// Closes full and partial frames alike. The counter goes up last, so the clean-up steps still see
// what this frame used as used now.
void SdlRenderer::EndFrame() {
    _fonts.EndFrame();
    _scaled.EndFrame();
    ReleaseIdlePixels();
    DropStalePrepared();
    ++_frame;
}

void SdlRenderer::ReleaseIdlePixels() {
    if (!_software) return;
    for (auto& [name, picture] : _pictures) {
        const std::uint64_t lastUse = std::max(picture.neededFrame, picture.onScreenFrame);
        // Pictures without a path cannot be read again and keep what they have. If
        // kKeepPixelsFrames were 60, a picture last used in frame 100 would be kept through frame
        // 159 and released in frame 160.
        if (!picture.pixels || picture.path.empty() || lastUse + kKeepPixelsFrames > _frame) continue;
        SDL_DestroyTexture(picture.texture);
        SDL_FreeSurface(picture.pixels);
        // Both pointers are cleared while size, id and path stay, so scaled copies can still be
        // looked up and NeedPixels can load the file again.
        picture.texture = nullptr;
        picture.pixels = nullptr;
    }
}

std::int64_t SdlRenderer::heldPicturePixels() const {
    std::int64_t pixels = 0;
    for (const auto& [name, picture] : _pictures)
        if (picture.pixels) pixels += std::int64_t{picture.width} * picture.height;
    return pixels;
}

void SdlRenderer::DrawFrame(Vec2 screenSize, Color background, std::span<const DrawItem> items,
                            std::span<const Rect> changed) {
    if (_software) {
        // Loading comes first, so that pictures new in this frame are in _pictures when
        // KeepOnScreenPictures marks them.
        LoadNewPictures(items);
        KeepOnScreenPictures(items);
    }
    // An empty list of changes means the whole frame is to be drawn.
    if (!changed.empty() && CanRedrawOnly(screenSize, items, changed)) {
        RedrawOnly(screenSize, background, items, changed);
        return;
    }
    Renderer::DrawFrame(screenSize, background, items, {});
}

// Allows a partial redraw when the output still shows the last frame at the same sizes, and each
// item that reaches a changed rectangle would give the same pixels under a clip. One that would
// not makes the whole frame be redrawn, as its edge could show at the rectangle's border.
bool SdlRenderer::CanRedrawOnly(Vec2 screenSize, std::span<const DrawItem> items, std::span<const Rect> changed) {
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    if (!_keptFrame || _quality.renderScale < 1.0f || screenSize != _keptScreen || outputW != _keptOutputW ||
        outputH != _keptOutputH)
        return false;
    for (const DrawItem& item : items) {
        const Rect bounds = DrawBounds(item, screenSize);
        const bool reaches =
            std::any_of(changed.begin(), changed.end(), [&](const Rect& r) { return Overlaps(bounds, r); });
        if (reaches && !ClipsExactly(item)) return false;
    }
    return true;
}

bool SdlRenderer::ClipsExactly(const DrawItem& item) {
    if (item.color.a <= 0) return true;  // not drawn
    if (item.rotation != 0 || item.flipX || item.flipY) return false;
    if (item.kind == DrawKind::Text || item.kind == DrawKind::Rect) return true;  // 1:1 copies and filled boxes
    Picture* picture = item.picture.empty() ? nullptr : FindPicture(item.picture);
    if (!picture || picture->width == 0 || picture->uniform) return true;  // a box
    const AreaRect dest = _drawBox.ToArea(item.dest);
    // Truncated as in DrawSoftwarePixels, so that the lookup below asks for the same size that
    // drawing will use.
    const int w = static_cast<int>(dest.width), h = static_cast<int>(dest.height);
    const bool sameSize = w == picture->width && h == picture->height;
    const Uint32 tint = BakedTint(item.color, picture->opaque);
    if (sameSize && tint == ScaledPictureCache::kNoTint) return true;  // the picture itself, 1:1
    const bool nearest = !sameSize && _quality.filter == TextureFilter::Nearest;
    // Without that copy at hand, drawing might fall back to a path that scales under the clip.
    return _scaled.Has(picture->id, w, h, nearest, tint);
}

void SdlRenderer::RedrawOnly(Vec2 screenSize, Color background, std::span<const DrawItem> items,
                             std::span<const Rect> changed) {
    ++_partialFrames;
    SDL_SetRenderTarget(_renderer, nullptr);
    const AreaRect canvas = _outputBox.canvas();
    for (const Rect& r : changed) {
        const AreaRect area = _drawBox.ToArea(r);
        // Rounds outward, so partly covered pixels are repainted too: an area from 10.4 to 15.6
        // covers pixels 10 up to 16. Limiting it to the canvas keeps the bars as they are.
        const int x0 = static_cast<int>(std::floor(std::max(area.x, canvas.x)));
        const int y0 = static_cast<int>(std::floor(std::max(area.y, canvas.y)));
        const int x1 = static_cast<int>(std::ceil(std::min(area.x + area.width, canvas.x + canvas.width)));
        const int y1 = static_cast<int>(std::ceil(std::min(area.y + area.height, canvas.y + canvas.height)));
        if (x1 <= x0 || y1 <= y0) continue;
        const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
        // As base clip it also bounds items with a clip of their own, because Draw intersects the
        // two.
        SetBaseClip(&clip);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
        // The background goes down before the items, so translucent ones do not build up over
        // their old pixels, even where changed rectangles overlap.
        SDL_RenderFillRect(_renderer, &clip);
        // Items keep their list order, so what covers what is the same as in a full frame.
        for (const DrawItem& item : items)
            if (Overlaps(DrawBounds(item, screenSize), r)) Draw(item);
    }
    SetBaseClip(nullptr);
    // The texts left as they were are still shown: their textures stay cached.
    for (const DrawItem& item : items)
        if (item.kind == DrawKind::Text)
            _fonts.KeepAlive(item.text, item.font, TextPixelSize(item), item.bold, HorizontalAlign(item.alignment));
    // End is not run on this path, so the ageing of the caches is done here.
    EndFrame();
}

SdlRenderer::Picture* SdlRenderer::FindPicture(const std::string& name) {
    if (auto it = _pictures.find(name); it != _pictures.end()) return &it->second;
    Picture picture;
    const auto path = AssetCatalog::Current().PicturePath(name);
    if (path) {
        if (_software)
            picture = LoadSoftwarePicture(path->string());
        else if ((picture.texture = IMG_LoadTexture(_renderer, path->string().c_str())))
            SDL_QueryTexture(picture.texture, nullptr, nullptr, &picture.width, &picture.height);
        if (picture.width == 0) Log::Error("Could not load the picture " + path->string() + ": " + IMG_GetError());
    }
    // A failure is stored too, with width 0, so a missing picture is looked up and logged once and
    // not in each frame.
    return AddPicture(name, std::move(picture), path ? path->string() : std::string());
}

SdlRenderer::Picture* SdlRenderer::AddPicture(const std::string& name, Picture picture, const std::string& path) {
    PrepareTexture(picture.texture);
    // A path marks a picture whose pixels may be released and read again. One that failed to load
    // gets none, so it is not tried again.
    if (_software && picture.pixels) picture.path = path;
    // A new id sets the picture apart from scaled copies made under another one.
    picture.id = _nextPictureId++;
    // Counts as used now, or ReleaseIdlePixels could free it at the end of the frame that loaded
    // it.
    picture.neededFrame = _frame;
    return &_pictures.insert_or_assign(name, std::move(picture)).first->second;
}

SdlRenderer::Picture SdlRenderer::LoadSoftwarePicture(const std::string& path) {
    if (std::optional<DecodedPicture> prepared = TakePrepared(path)) return SoftwarePicture(*prepared);
    return SoftwarePicture(DecodePicture(path, _outputFormat));
}

void SdlRenderer::PreparePictures(std::span<const std::string> names) {
    if (!_software) return;
    for (const std::string& name : names) {
        const auto known = _pictures.find(name);
        // Passes over pictures whose pixels are present, and those without a path, which cannot be
        // reloaded. One whose pixels were released is decoded ahead again.
        if (known != _pictures.end() && (known->second.pixels || known->second.path.empty())) continue;
        const auto path = AssetCatalog::Current().PicturePath(name);
        if (!path) continue;
        // One decode runs per path; asking again while it is pending just renews its age.
        const auto [entry, added] = _preparing.try_emplace(path->string());
        if (added) entry->second.decoded = DecodePictureSoon(path->string(), _outputFormat);
        entry->second.askedFrame = _frame;
    }
}

// Waits for the decode if it is still running, and hands the surface over to the caller. An empty
// result means nothing was prepared, whereas a failed decode comes back with null pixels.
std::optional<DecodedPicture> SdlRenderer::TakePrepared(const std::string& path) {
    const auto found = _preparing.find(path);
    if (found == _preparing.end()) return std::nullopt;
    DecodedPicture decoded = found->second.decoded.get();
    _preparing.erase(found);
    return decoded;
}

void SdlRenderer::DropStalePrepared() {
    for (auto it = _preparing.begin(); it != _preparing.end();) {
        if (it->second.askedFrame + kKeepPreparedFrames > _frame) {
            ++it;
            continue;
        }
        // A picture asked for but not drawn in time is thrown away. Its surface has no other
        // owner, so it is fetched, waiting if need be, and freed.
        SDL_FreeSurface(it->second.decoded.get().pixels);
        it = _preparing.erase(it);
    }
}

SdlRenderer::Picture SdlRenderer::SoftwarePicture(const DecodedPicture& decoded) const {
    Picture picture;
    // The picture returned here has width 0, which the rest of the class reads as not loaded.
    if (!decoded.pixels) return picture;
    picture.opaque = decoded.opaque;
    picture.uniform = decoded.uniform;
    picture.width = decoded.pixels->w;
    picture.height = decoded.pixels->h;
    // Ownership of the decoded surface passes on here: it is either freed after copying or kept as
    // the picture's own.
    SharePixelsWithTexture(picture, decoded.pixels);
    return picture;
}

void SdlRenderer::KeepOnScreenPictures(std::span<const DrawItem> items) {
    _onScreen.clear();
    for (const DrawItem& item : items) {
        if ((item.kind != DrawKind::Sprite && item.kind != DrawKind::Image) || item.picture.empty()) continue;
        const auto found = _pictures.find(item.picture);
        // An item drawn several times adds its picture's id once: the first sets the frame number
        // and the others stop here.
        if (found == _pictures.end() || found->second.onScreenFrame == _frame) continue;
        found->second.onScreenFrame = _frame;
        _onScreen.push_back(found->second.id);
    }
    _scaled.KeepAlive(_onScreen);
}

void SdlRenderer::LoadNewPictures(std::span<const DrawItem> items) {
    std::vector<std::string> names, paths;
    for (const DrawItem& item : items) {
        if ((item.kind != DrawKind::Sprite && item.kind != DrawKind::Image) || item.picture.empty() ||
            _pictures.contains(item.picture) || std::find(names.begin(), names.end(), item.picture) != names.end())
            continue;
        // Names without a file are left to FindPicture, which records the failure when they are
        // drawn.
        if (const auto path = AssetCatalog::Current().PicturePath(item.picture)) {
            names.push_back(item.picture);
            paths.push_back(path->string());
        }
    }
    for (std::size_t i = 0; i < names.size();) {
        if (std::optional<DecodedPicture> prepared = TakePrepared(paths[i])) {
            AddPicture(names[i], SoftwarePicture(*prepared), paths[i]);
            // Both lists are cut at the same place, so that names[i] and paths[i] still belong
            // together. The index stays put, since the next entry has moved into this position.
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
            paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (names.size() < 2) return;  // one is loaded where it is drawn
    std::vector<DecodedPicture> decoded = DecodePictures(paths, _outputFormat);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!decoded[i].pixels) Log::Error("Could not load the picture " + paths[i] + ": " + decoded[i].error);
        AddPicture(names[i], SoftwarePicture(decoded[i]), paths[i]);
    }
}

// The software renderer's texture is a surface of its own: a streaming texture in the picture's format
// keeps its pixels where its lock found them (its unlock copies nothing), so the picture is held once,
// the texture drawn 1:1 and the surface over the same pixels scaled. Where that does not hold (a format
// the renderer converts), the picture keeps its own surface and the texture is made when first drawn.
void SdlRenderer::SharePixelsWithTexture(Picture& picture, SDL_Surface* own) const {
    const Uint32 format = own->format->format;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    // Just a format the renderer lists is shared; for others SDL would keep the texture's pixels
    // in another format, and the surface over them would misread them.
    const bool native = std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, format) !=
                        info.texture_formats + info.num_texture_formats;
    SDL_Texture* texture =
        native ? SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, own->w, own->h) : nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // Copied row by row, because the two pitches may differ through padding: a row 3 pixels
        // wide has 12 bytes but may take up 16. The factor 4 relies on a 32-bit format.
        for (int y = 0; y < own->h; ++y)
            std::memcpy(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                        static_cast<const Uint8*>(own->pixels) + static_cast<std::ptrdiff_t>(y) * own->pitch,
                        static_cast<std::size_t>(own->w) * 4);
        SDL_UnlockTexture(texture);
        if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, own->w, own->h, 32, pitch, format)) {
            // Freed only once the surface over the texture's pixels exists; until then it is the
            // fallback.
            SDL_FreeSurface(own);
            picture.pixels = view;
            picture.texture = texture;
            return;
        }
    }
    // Sharing did not work out, so a half-made texture goes and Texture makes one from the surface
    // when it is needed.
    SDL_DestroyTexture(texture);
    picture.pixels = own;
}

// Makes sure the picture can be drawn, reading its file again if its pixels were released, and
// marks it as needed in this frame. A picture without a path is judged by what it still holds.
bool SdlRenderer::NeedPixels(Picture& picture) {
    picture.neededFrame = _frame;
    if (picture.pixels || picture.path.empty()) return picture.pixels || picture.texture;
    Picture again = LoadSoftwarePicture(picture.path);
    // The old size is already built into the picture's record, so a file that now has other
    // dimensions is refused.
    if (!again.pixels || again.width != picture.width || again.height != picture.height) {
        Log::Error("Could not load the picture " + picture.path + " again: " + IMG_GetError());
        SDL_DestroyTexture(again.texture);
        SDL_FreeSurface(again.pixels);
        return false;
    }
    picture.texture = again.texture;
    picture.pixels = again.pixels;
    // The new texture starts with SDL's defaults, so blending and filter are set again.
    PrepareTexture(picture.texture);
    return true;
}

void SdlRenderer::PrepareTexture(SDL_Texture* texture) const {
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, ScaleModeFor(_quality.filter));
}

// Makes the texture on first use for pictures that could not share their pixels with one. Returns
// null when there is neither texture nor surface.
SDL_Texture* SdlRenderer::Texture(Picture& picture) {
    if (picture.texture || !picture.pixels) return picture.texture;
    picture.texture = SDL_CreateTextureFromSurface(_renderer, picture.pixels);
    if (picture.texture) SDL_SetTextureScaleMode(picture.texture, ScaleModeFor(_quality.filter));
    return picture.texture;
}

void SdlRenderer::DrawPicture(Picture& picture, const DrawItem& item, const AreaRect& dest) {
    if (dest.width <= 0 || dest.height <= 0) return;
    if (_software && DrawSoftwarePixels(picture, item, dest)) return;
    // Asked for after the software path, which can often draw from a scaled copy while the
    // picture's own pixels stay released.
    if (!NeedPixels(picture)) return;
    DrawTexture(Texture(picture), picture.opaque, item, dest);
}

// True means the item is dealt with, even if nothing was visible; false leaves it to DrawTexture,
// which handles rotation, flips and plain 1:1 copies.
bool SdlRenderer::DrawSoftwarePixels(Picture& picture, const DrawItem& item, const AreaRect& dest) {
    if (item.rotation != 0 || item.flipX || item.flipY || picture.width == 0) return false;
    // Where SDL's software renderer would put it: it truncates float rectangles.
    const SDL_Rect pixels{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.width),
                          static_cast<int>(dest.height)};
    // A box 0.6 pixels wide truncates to 0 and shows nothing.
    if (pixels.w <= 0 || pixels.h <= 0) return true;
    if (picture.uniform) {
        FillUniform(picture, item, pixels);
        return true;
    }
    const bool sameSize = pixels.w == picture.width && pixels.h == picture.height;
    // At equal size the filter makes no difference, so both settings share one cached copy.
    const bool nearest = !sameSize && _quality.filter == TextureFilter::Nearest;
    const Uint32 tint = BakedTint(item.color, picture.opaque);
    if (tint == ScaledPictureCache::kNoTint && sameSize) return false;
    // The pixels are needed just to make a missing copy, so an existing one does not bring a
    // released picture back into memory.
    if (!_scaled.Has(picture.id, pixels.w, pixels.h, nearest, tint)) NeedPixels(picture);
    if (SDL_Texture* baked = _scaled.Get(picture.id, picture.pixels, pixels.w, pixels.h, nearest, tint)) {
        SetModulation(baked, picture.opaque, LeftToModulate(item.color, picture.opaque));
        SDL_RenderCopy(_renderer, baked, nullptr, &pixels);
        return true;
    }
    // A tint that changes every frame: the scaled copy, modulated as it is drawn.
    if (tint == ScaledPictureCache::kNoTint || sameSize) return false;
    if (!_scaled.Has(picture.id, pixels.w, pixels.h, nearest)) NeedPixels(picture);
    SDL_Texture* scaled = _scaled.Get(picture.id, picture.pixels, pixels.w, pixels.h, nearest);
    if (!scaled) return false;
    // This copy is untinted, so the item's whole colour is applied here and not just what a bake
    // left over.
    SetModulation(scaled, picture.opaque, item.color);
    SDL_RenderCopy(_renderer, scaled, nullptr, &pixels);
    return true;
}

void SdlRenderer::FillUniform(Picture& picture, const DrawItem& item, const SDL_Rect& pixels) {
    const Uint32 argb = *picture.uniform;
    // Multiplies one channel of the picture's colour by the item's: 0x80 with 0.5 gives 64.
    const auto channel = [argb](int shift, float mod) {
        return static_cast<Uint8>(
            std::lround(static_cast<float>((argb >> shift) & 0xFF) * std::clamp(mod, 0.0f, 1.0f)));
    };
    const Uint8 a = channel(24, item.color.a);
    if (a < 255) {
        // The software renderer blends a filled box pixel by pixel; a strip of the colour copied with
        // surface alpha takes its SIMD blitter.
        const int rows = std::min(pixels.h, kFillStripRows);
        const Uint32 tint = BakedTint(item.color, picture.opaque);
        if (!_scaled.Has(picture.id, pixels.w, rows, false, tint)) NeedPixels(picture);
        if (SDL_Texture* strip = _scaled.Get(picture.id, picture.pixels, pixels.w, rows, false, tint)) {
            SetModulation(strip, picture.opaque, LeftToModulate(item.color, picture.opaque));
            // Repeats the strip downwards and cuts the last piece. With strips of 32 rows, a box
            // 70 high is drawn as 32, 32 and 6.
            for (int y = 0; y < pixels.h; y += rows) {
                const int h = std::min(rows, pixels.h - y);
                const SDL_Rect from{0, 0, pixels.w, h}, to{pixels.x, pixels.y + y, pixels.w, h};
                SDL_RenderCopy(_renderer, strip, &from, &to);
            }
            return;
        }
    }
    // Reached by opaque boxes, which need no blending, and by translucent ones for which no strip
    // could be made.
    SDL_SetRenderDrawBlendMode(_renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, channel(16, item.color.r), channel(8, item.color.g), channel(0, item.color.b), a);
    SDL_RenderFillRect(_renderer, &pixels);
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, bool opaque, const DrawItem& item, const AreaRect& dest) {
    if (!texture || dest.width <= 0 || dest.height <= 0) return;
    SetModulation(texture, opaque, item.color);
    const SDL_FRect rect = ToSdl(dest);
    const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    if (item.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
        return;
    }
    const Vec2 pivot = _drawBox.ToArea(item.pivot);
    // SDL wants the turning point relative to the rectangle's corner: a pivot at x 150 in a box
    // starting at 100 gives 50.
    const SDL_FPoint center{pivot.x - dest.x, pivot.y - dest.y};
    // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down: the same sense on screen.
    SDL_RenderCopyExF(_renderer, texture, nullptr, &rect, -item.rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

int SdlRenderer::TextPixelSize(const DrawItem& item) const {
    // Rendered at the size it covers on screen, so text stays sharp at any window size.
    return static_cast<int>(std::lround(item.fontSize * _drawBox.scale));
}

void SdlRenderer::DrawText(const DrawItem& item) {
    const SdlFonts::TextTexture* text =
        _fonts.Render(item.text, item.font, TextPixelSize(item), item.bold, HorizontalAlign(item.alignment));
    if (!text) return;
    const AreaRect box = _drawBox.ToArea(item.dest);
    // The texture is drawn at its own pixel size and not stretched to the item's box. With a box
    // at x 100, 200 wide, and a text 50 wide, centring puts it at 175 and right alignment at 250.
    const float w = static_cast<float>(text->width), h = static_cast<float>(text->height);
    float x = box.x;
    switch (HorizontalAlign(item.alignment)) {
        case TextAlign::Left:
            break;
        case TextAlign::Center:
            x = box.x + (box.width - w) / 2;
            break;
        case TextAlign::Right:
            x = box.x + box.width - w;
            break;
    }
    // The spare height is shared out by the anchor: a text 20 high in a box of 40 moves down by 10
    // at a place of 0.5.
    const float y = box.y + (box.height - h) * TextVerticalPlace(item.alignment);
    // Glyph textures are transparent around the letters, so the text is passed as not opaque and
    // gets blended.
    DrawTexture(text->texture, false, item, AreaRect{x, y, w, h});
}

}  // namespace Engine::Sdl
