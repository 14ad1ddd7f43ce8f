// SDL_Renderer drawing of the draw list, the picture cache, and the render-scale target.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/AssetCatalog.h"
#include "platform/Log.h"

namespace Engine::Sdl {
namespace {

SDL_ScaleMode ScaleModeFor(TextureFilter filter) {
    switch (filter) {
        case TextureFilter::Nearest: return SDL_ScaleModeNearest;
        case TextureFilter::Linear: return SDL_ScaleModeLinear;
        case TextureFilter::Best: return SDL_ScaleModeBest;
    }
    return SDL_ScaleModeLinear;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const AreaRect& r) { return {r.x, r.y, r.width, r.height}; }

TextAlign HorizontalAlign(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return TextAlign::Left;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return TextAlign::Center;
        default: return TextAlign::Right;
    }
}

// 0 top, 0.5 middle, 1 bottom (in the y-down area).
float VerticalPlace(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 0.5f;
        default: return 1.0f;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _fonts(renderer) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (white) {
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        _white = SDL_CreateTextureFromSurface(_renderer, white);
        SDL_FreeSurface(white);
    }
    if (_white) SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [name, texture] : _pictures) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(_white);
    SDL_DestroyTexture(_target);
}

void SdlRenderer::SetQuality(const RenderQuality& quality) {
    _quality = quality;
    const SDL_ScaleMode mode = ScaleModeFor(quality.filter);
    for (auto& [name, texture] : _pictures)
        if (texture) SDL_SetTextureScaleMode(texture, mode);
    if (_target) SDL_SetTextureScaleMode(_target, mode);
}

bool SdlRenderer::EnsureTarget(int width, int height) {
    if (_target && _targetWidth == width && _targetHeight == height) return true;
    SDL_DestroyTexture(_target);
    _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_target) {
        Log::Warning(std::string("No render target, drawing at full scale: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(_target, ScaleModeFor(_quality.filter));
    _targetWidth = width;
    _targetHeight = height;
    return true;
}

void SdlRenderer::Begin(Vec2 screenSize, Color background) {
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    _outputBox = Letterbox::Fit(screenSize, {static_cast<float>(outputW), static_cast<float>(outputH)});
    const AreaRect canvas = _outputBox.canvas();

    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(_renderer);

    const int targetW = static_cast<int>(std::ceil(canvas.width * _quality.renderScale));
    const int targetH = static_cast<int>(std::ceil(canvas.height * _quality.renderScale));
    _drawingToTarget = _quality.renderScale < 1.0f && targetW > 0 && targetH > 0 && EnsureTarget(targetW, targetH);
    SDL_SetRenderDrawColor(_renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
    if (_drawingToTarget) {
        SDL_SetRenderTarget(_renderer, _target);
        SDL_RenderClear(_renderer);
        _drawBox = Letterbox::Fit(screenSize, {static_cast<float>(targetW), static_cast<float>(targetH)});
    } else {
        const SDL_Rect clip{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                            static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};
        SDL_RenderSetClipRect(_renderer, &clip);
        SDL_RenderFillRect(_renderer, &clip);
        _drawBox = _outputBox;
    }
}

void SdlRenderer::Draw(const DrawItem& item) {
    if (item.color.a <= 0) return;
    switch (item.kind) {
        case DrawKind::Text: DrawText(item); return;
        case DrawKind::Rect: DrawTexture(_white, item, _drawBox.ToArea(item.dest)); return;
        case DrawKind::Sprite:
        case DrawKind::Image: {
            SDL_Texture* texture = item.picture.empty() ? nullptr : Picture(item.picture);
            DrawTexture(texture ? texture : _white, item, _drawBox.ToArea(item.dest));
            return;
        }
    }
}

void SdlRenderer::End() {
    if (_drawingToTarget) {
        SDL_SetRenderTarget(_renderer, nullptr);
        const SDL_FRect canvas = ToSdl(_outputBox.canvas());
        SDL_RenderCopyF(_renderer, _target, nullptr, &canvas);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    _fonts.EndFrame();
}

SDL_Texture* SdlRenderer::Picture(const std::string& name) {
    if (auto it = _pictures.find(name); it != _pictures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (const auto path = AssetCatalog::Current().PicturePath(name)) {
        texture = IMG_LoadTexture(_renderer, path->string().c_str());
        if (!texture) Log::Error("Could not load the picture " + path->string() + ": " + IMG_GetError());
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, ScaleModeFor(_quality.filter));
    }
    _pictures.emplace(name, texture);
    return texture;
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, const DrawItem& item, const AreaRect& dest) {
    if (!texture || dest.width <= 0 || dest.height <= 0) return;
    SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(item.color.a));
    const SDL_FRect rect = ToSdl(dest);
    const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    if (item.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
        return;
    }
    const Vec2 pivot = _drawBox.ToArea(item.pivot);
    const SDL_FPoint center{pivot.x - dest.x, pivot.y - dest.y};
    // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down: the same sense on screen.
    SDL_RenderCopyExF(_renderer, texture, nullptr, &rect, -item.rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawText(const DrawItem& item) {
    // Rendered at the size it covers on screen, so text stays sharp at any window size.
    const int pixelSize = static_cast<int>(std::lround(item.fontSize * _drawBox.scale));
    const SdlFonts::TextTexture* text = _fonts.Render(item.text, pixelSize, item.bold, HorizontalAlign(item.alignment));
    if (!text) return;
    const AreaRect box = _drawBox.ToArea(item.dest);
    const float w = static_cast<float>(text->width), h = static_cast<float>(text->height);
    float x = box.x;
    switch (HorizontalAlign(item.alignment)) {
        case TextAlign::Left: break;
        case TextAlign::Center: x = box.x + (box.width - w) / 2; break;
        case TextAlign::Right: x = box.x + box.width - w; break;
    }
    const float y = box.y + (box.height - h) * VerticalPlace(item.alignment);
    DrawTexture(text->texture, item, AreaRect{x, y, w, h});
}

}  // namespace Engine::Sdl
