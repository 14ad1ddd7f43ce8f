// Pictures scaled once to the pixel size they are drawn at, so SDL's software renderer copies them 1:1.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine::Sdl {

// SDL's software renderer scales and blends in two slow passes with scratch surfaces on every copy,
// and a colour-modulated copy takes its slow generic blitter; its plain blended copy is SIMD-fast.
// So entries are kept per size and per tint, the tint multiplied into the pixels. A key is scaled and
// kept only once it was asked for in two frames in a row, so a picture whose size or tint animates
// every frame costs no texture per frame.
// Entries not drawn for kIdleFrames frames are freed; count and pixels stay within their caps
// (least recently drawn entries make room). Entries drawn in the current frame never make room for
// another: they may take the pixels past the cap, up to kOnScreenCapFactor times it (beyond that the
// new key is not cached). Lookups do not allocate.
class ScaledPictureCache {
  public:
    static constexpr std::uint64_t kIdleFrames = 120;
    static constexpr std::size_t kMaxEntries = 96;
    static constexpr std::int64_t kOnScreenCapFactor = 2;
    static constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;  // ARGB
    // Names a picture for as long as the cache lives, whether or not its source pixels are in memory.
    using PictureId = std::uint64_t;

    explicit ScaledPictureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~ScaledPictureCache();
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    // The picture's source (32 bits a pixel) at width x height, scaled with a linear or nearest filter,
    // each channel times the tint's (ARGB; alpha only where the source has it); nullptr while the key
    // is not yet steady, when it would not fit the pixel cap, or when SDL fails. The source is read
    // only to make an entry: it may be null when Has says there is one.
    SDL_Texture* Get(PictureId picture, SDL_Surface* source, int width, int height, bool nearest,
                     std::uint32_t tint = kNoTint);
    // Whether Get would answer from an entry already made; changes nothing.
    bool Has(PictureId picture, int width, int height, bool nearest, std::uint32_t tint = kNoTint) const;
    // The scaled copies of these pictures count as drawn this frame (they are on screen, whether or not
    // this frame redraws the part they are in).
    void KeepAlive(std::span<const PictureId> pictures);
    // Once a frame: frees entries not drawn for a while.
    void EndFrame();
    void SetPixelCap(std::int64_t pixels);

    std::size_t entries() const { return _entries.size(); }
    std::int64_t pixels() const { return _pixels; }
    std::int64_t pixelCap() const { return _pixelCap; }

  private:
    struct Key {
        PictureId picture = 0;
        int width = 0, height = 0;
        bool nearest = false;
        std::uint32_t tint = kNoTint;
        constexpr bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsedFrame = 0;
    };
    static constexpr std::size_t kMissSlots = 128;  // more than kMaxEntries: room to fill the cache at once
    struct Misses {
        std::array<Key, kMissSlots> keys{};
        std::size_t count = 0;
        bool Contains(const Key& key) const;
    };

    bool SteadySize(const Key& key);
    SDL_Texture* Scale(SDL_Surface* source, const Key& key) const;
    // Frees the least recently drawn entries until `pixels` more in `slots` more entries fit.
    bool MakeRoom(std::int64_t pixels, std::size_t slots);
    void Remove(std::size_t index);

    SDL_Renderer* _renderer;
    std::vector<Entry> _entries;
    Misses _lastFrameMisses, _misses;  // keys asked for but not cached, last frame and this one
    std::int64_t _pixels = 0;
    std::int64_t _pixelCap = 4'000'000;
    std::uint64_t _frame = 1;
};

}  // namespace Engine::Sdl
