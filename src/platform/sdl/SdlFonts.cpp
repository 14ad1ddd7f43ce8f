// Text through SDL_ttf: faces opened per pixel size, whole labels rendered once into cached textures.
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log/Log.h"

namespace Engine::Sdl {
namespace {

// A label not drawn for this many frames gives its texture back.
constexpr std::uint64_t kUnusedFramesBeforeFree = 120;
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr char kLineBreak = '\n';

int PixelSizeFor(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixelSize, kMaxPixelSize);
}

}  // namespace

SdlFonts::SdlFonts(SDL_Renderer* renderer)
    : _renderer(renderer),
      _haveFontFiles(std::filesystem::exists(kRegularFontPath) && std::filesystem::exists(kBoldFontPath)) {
    if (!_haveFontFiles)
        Log::Error(std::string("Font not found: ") + kRegularFontPath +
                   " (install fonts-dejavu-core); texts are not drawn");
}

SdlFonts::~SdlFonts() {
    for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
}

TTF_Font* SdlFonts::Font(int pixelSize, bool bold) const {
    if (!_haveFontFiles || !TTF_WasInit()) return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBoldFontPath : kRegularFontPath, pixelSize);
    if (!font) Log::Error(std::string("Could not open the font: ") + TTF_GetError());
    _fonts.emplace(key, font);
    return font;
}

float SdlFonts::LineWidth(std::string_view line, float fontSize, bool bold) const {
    TTF_Font* font = Font(PixelSizeFor(fontSize), bold);
    if (!font || line.empty()) return _approximate.LineWidth(line, fontSize, bold);
    // TTF wants a terminated string; measuring is rare (layout), so the copy is acceptable here.
    const std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return _approximate.LineWidth(line, fontSize, bold);
    // Measured at the rounded size; scale back so the width follows the exact size.
    return static_cast<float>(w) * fontSize / static_cast<float>(PixelSizeFor(fontSize));
}

float SdlFonts::LineHeight(float fontSize) const {
    TTF_Font* font = Font(PixelSizeFor(fontSize), false);
    if (!font) return _approximate.LineHeight(fontSize);
    return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(PixelSizeFor(fontSize));
}

const SdlFonts::TextTexture* SdlFonts::Render(std::string_view text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (const TextTexture* cached = Touch(text, pixelSize, bold, align)) return cached->texture ? cached : nullptr;
    TextTexture entry;
    entry.lastUsedFrame = _frame;
    if (TTF_Font* font = Font(pixelSize, bold)) {
        const std::string terminated(text);
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        const SDL_Color white{255, 255, 255, 255};
        // Wrap length 0: lines break only at '\n'.
        SDL_Surface* surface = terminated.find(kLineBreak) == std::string::npos
                                   ? TTF_RenderUTF8_Blended(font, terminated.c_str(), white)
                                   : TTF_RenderUTF8_Blended_Wrapped(font, terminated.c_str(), white, 0);
        if (surface) {
            entry.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Error(std::string("Could not draw a text: ") + TTF_GetError());
        }
    }
    auto [it, inserted] = _texts.emplace(Key{std::string(text), pixelSize, bold, align}, entry);
    return it->second.texture ? &it->second : nullptr;
}

void SdlFonts::KeepAlive(std::string_view text, int pixelSize, bool bold, TextAlign align) {
    Touch(text, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold, align);
}

const SdlFonts::TextTexture* SdlFonts::Touch(std::string_view text, int pixelSize, bool bold, TextAlign align) {
    const auto it = _texts.find(KeyView{text, pixelSize, bold, align});
    if (it == _texts.end()) return nullptr;
    it->second.lastUsedFrame = _frame;
    return &it->second;
}

void SdlFonts::EndFrame() {
    ++_frame;
    if (_frame % kUnusedFramesBeforeFree != 0) return;
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastUsedFrame > kUnusedFramesBeforeFree) {
            SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine::Sdl
