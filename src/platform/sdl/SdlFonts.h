// Text through SDL_ttf: DejaVu Sans by default or a face named by the label, font metrics for layout
// and a cache of rendered text textures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/ui/FontMetrics.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace Engine::Sdl {

// Paths of the regular and bold faces (fonts-dejavu-core).
inline constexpr char kRegularFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kBoldFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

enum class TextAlign { Left, Center, Right };

class SdlFonts final : public FontMetrics {
  public:
    struct TextTexture {
        SDL_Texture* texture = nullptr;  // white on transparent; colour comes from modulation
        int width = 0;                   // pixels
        int height = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    explicit SdlFonts(SDL_Renderer* renderer);
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // FontMetrics, measured with the real faces (the approximation when the font file is missing).
    float LineWidth(std::string_view line, float fontSize, bool bold, std::string_view face) const override;
    float LineHeight(float fontSize, std::string_view face) const override;

    // The texture of `text` (lines split at '\n') in `face` (empty: the default face) at pixelSize,
    // rendered once and kept while it is drawn; nullptr for empty text or without fonts.
    const TextTexture* Render(std::string_view text, std::string_view face, int pixelSize, bool bold, TextAlign align);
    // A text still on screen though not drawn this frame (outside a partial redraw's rectangles) is kept.
    void KeepAlive(std::string_view text, std::string_view face, int pixelSize, bool bold, TextAlign align);
    // Once a frame: frees texts not drawn or kept for a while.
    void EndFrame();
    size_t cachedTexts() const { return _texts.size(); }

  private:
    TTF_Font* Font(std::string_view face, int pixelSize, bool bold) const;
    // The file of a named face, looked up once per name; empty when it cannot be found (warned once).
    const std::string& FaceFile(std::string_view face) const;
    // The cached entry, marked as used this frame; nullptr when not cached.
    const TextTexture* Touch(std::string_view text, std::string_view face, int pixelSize, bool bold, TextAlign align);

    struct Key {
        std::string text;
        std::string face;
        int pixelSize;
        bool bold;
        TextAlign align;
    };
    struct KeyView {
        std::string_view text;
        std::string_view face;
        int pixelSize;
        bool bold;
        TextAlign align;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            // One string type, so the tuples compare (and a lookup by views allocates nothing).
            const std::string_view at(a.text), bt(b.text), af(a.face), bf(b.face);
            return std::tie(a.pixelSize, a.bold, a.align, af, at) < std::tie(b.pixelSize, b.bold, b.align, bf, bt);
        }
    };
    struct FaceKey {
        std::string face;  // empty: the default face
        int pixelSize;
        bool bold;
    };
    struct FaceView {
        std::string_view face;
        int pixelSize;
        bool bold;
    };
    struct FaceLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const std::string_view af(a.face), bf(b.face);
            return std::tie(a.pixelSize, a.bold, af) < std::tie(b.pixelSize, b.bold, bf);
        }
    };

    SDL_Renderer* _renderer;
    mutable std::map<FaceKey, TTF_Font*, FaceLess> _fonts;               // by face, pixel size and boldness
    mutable std::map<std::string, std::string, std::less<>> _faceFiles;  // face name -> file, "" when missing
    bool _haveFontFiles;
    ApproximateFontMetrics _approximate;
    std::map<Key, TextTexture, KeyLess> _texts;
    std::uint64_t _frame = 0;
};

}  // namespace Engine::Sdl
