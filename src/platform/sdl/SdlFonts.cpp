// Text through SDL_ttf: faces opened per face and pixel size, whole labels rendered once into cached textures.
#include "platform/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/assets/AssetCatalog.h"
#include "platform/log/Log.h"

namespace Engine::Sdl {
namespace {

// A label not drawn for this many frames gives its texture back.
constexpr std::uint64_t kUnusedFramesBeforeFree = 120;
// A font size of 0.3 rounds to 0 and is raised to 1; anything above 512 is held there, which also
// bounds the size of a rendered label.
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr char kLineBreak = '\n';

// The rounded size picks the open font, so 13.6 and 14.2 share the one opened at 14.
int PixelSizeFor(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixelSize, kMaxPixelSize);
}

}  // namespace

SdlFonts::SdlFonts(SDL_Renderer* renderer)
    : _renderer(renderer),
      _haveFontFiles(std::filesystem::exists(kRegularFontPath) && std::filesystem::exists(kBoldFontPath)) {
    // Both files have to exist before the default face is used at all. A named face does not
    // depend on this flag and can still open its own file.
    if (!_haveFontFiles)
        Log::Error(std::string("Font not found: ") + kRegularFontPath +
                   " (install fonts-dejavu-core); texts are not drawn");
}

SdlFonts::~SdlFonts() {
    // Textures go with the renderer that made them, so the renderer, and SDL_ttf for the fonts
    // below, must still be up when this runs.
    for (auto& [key, text] : _texts) SDL_DestroyTexture(text.texture);
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
}

// A failed lookup is stored as an empty path, so the catalogue is asked and the warning logged
// once per name. The reference points into the map and stays valid as other names are added.
const std::string& SdlFonts::FaceFile(std::string_view face) const {
    if (const auto it = _faceFiles.find(face); it != _faceFiles.end()) return it->second;
    const auto path = AssetCatalog::Current().FontPath(face);
    if (!path) Log::Warning(std::string("Font not found: ") + std::string(face) + "; its texts use the default face");
    return _faceFiles.emplace(std::string(face), path ? path->string() : std::string()).first->second;
}

TTF_Font* SdlFonts::Font(std::string_view face, int pixelSize, bool bold) const {
    // Nothing is stored here, so a call made before SDL_ttf starts does not spoil a later one.
    if (!TTF_WasInit()) return nullptr;
    const std::string* file = face.empty() ? nullptr : &FaceFile(face);
    if (file && file->empty()) file = nullptr;  // a face that is not there: the default one draws instead
    if (!file) {
        if (!_haveFontFiles) return nullptr;
        // Dropping the name puts the default face under one key, however many missing names lead
        // to it.
        face = {};
    }
    if (auto it = _fonts.find(FaceView{face, pixelSize, bold}); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file ? file->c_str() : bold ? kBoldFontPath : kRegularFontPath, pixelSize);
    if (!font) {
        Log::Error(std::string("Could not open the font: ") + TTF_GetError());
        if (file) {  // a named file that is not a font: forget it, so its texts use the default face
            // The emptied path makes later calls with this name take the default branch at once.
            // The call below passes no name, so it cannot come back here.
            _faceFiles.find(face)->second.clear();
            return Font({}, pixelSize, bold);
        }
    } else if (file && bold) {
        // The style stays on the opened font, which is safe for regular text because boldness is
        // part of the cache key.
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // a named face is one file: its bold is drawn heavier
    }
    // A default face that failed to open is stored as null too, so the error is logged once for
    // its size and weight instead of at each use.
    _fonts.emplace(FaceKey{std::string(face), pixelSize, bold}, font);
    return font;
}

float SdlFonts::LineWidth(std::string_view line, float fontSize, bool bold, std::string_view face) const {
    TTF_Font* font = Font(face, PixelSizeFor(fontSize), bold);
    if (!font || line.empty()) return _approximate.LineWidth(line, fontSize, bold, face);
    // TTF wants a terminated string; measuring is rare (layout), so the copy is acceptable here.
    const std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return _approximate.LineWidth(line, fontSize, bold, face);
    // Measured at the rounded size; scale back so the width follows the exact size.
    return static_cast<float>(w) * fontSize / static_cast<float>(PixelSizeFor(fontSize));
}

float SdlFonts::LineHeight(float fontSize, std::string_view face) const {
    TTF_Font* font = Font(face, PixelSizeFor(fontSize), false);
    if (!font) return _approximate.LineHeight(fontSize, face);
    return static_cast<float>(TTF_FontLineSkip(font)) * fontSize / static_cast<float>(PixelSizeFor(fontSize));
}

const SdlFonts::TextTexture* SdlFonts::Render(std::string_view text, std::string_view face, int pixelSize, bool bold,
                                              TextAlign align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (const TextTexture* cached = Touch(text, face, pixelSize, bold, align))
        return cached->texture ? cached : nullptr;
    TextTexture entry;
    entry.lastUsedFrame = _frame;
    if (TTF_Font* font = Font(face, pixelSize, bold)) {
        const std::string terminated(text);
        // The alignment is a setting of the shared font, so it is set again before each rendering.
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
    // Map nodes do not move, so the returned pointer holds until EndFrame frees the entry.
    auto [it, inserted] = _texts.emplace(Key{std::string(text), std::string(face), pixelSize, bold, align}, entry);
    return it->second.texture ? &it->second : nullptr;
}

void SdlFonts::KeepAlive(std::string_view text, std::string_view face, int pixelSize, bool bold, TextAlign align) {
    // The size is clamped as in Render, or the lookup would miss the entry Render stored.
    Touch(text, face, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold, align);
}

const SdlFonts::TextTexture* SdlFonts::Touch(std::string_view text, std::string_view face, int pixelSize, bool bold,
                                             TextAlign align) {
    const auto it = _texts.find(KeyView{text, face, pixelSize, bold, align});
    if (it == _texts.end()) return nullptr;
    it->second.lastUsedFrame = _frame;
    return &it->second;
}

// The sweep runs once in 120 frames, so a label goes between 121 and 240 frames after its last
// use: last used in frame 119 it goes at 240, last used in frame 120 it is exactly 120 old at 240
// and stays until 360.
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
