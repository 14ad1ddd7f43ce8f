// Scaled picture cache: steady-size detection, scaling with SDL's stretchers, eviction by age and caps.
#include "platform/sdl/ScaledPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace Engine::Sdl {
namespace {

// As SDL's modulating blitters do: each channel times the tint's, over 255, rounded down.
void Tint(SDL_Surface* surface, std::uint32_t argb) {
    // The masks and shifts come from the surface's own format, so any channel order works, but
    // each pixel must be 32 bits wide because the rows are read as Uint32.
    const SDL_PixelFormat& f = *surface->format;
    const Uint32 tr = (argb >> 16) & 0xFF, tg = (argb >> 8) & 0xFF, tb = argb & 0xFF, ta = argb >> 24;
    for (int y = 0; y < surface->h; ++y) {
        // pitch counts bytes and may be more than four times the width, so the row offset is added
        // to a byte pointer before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            // A channel of 200 under a tint of 128 gives 200 * 128 / 255 = 100; a tint of 255
            // leaves the channel as it was.
            const Uint32 r = ((p & f.Rmask) >> f.Rshift) * tr / 255, g = ((p & f.Gmask) >> f.Gshift) * tg / 255,
                         b = ((p & f.Bmask) >> f.Bshift) * tb / 255;
            const Uint32 a = f.Amask ? ((p & f.Amask) >> f.Ashift) * ta / 255 : 0;
            row[x] = (r << f.Rshift) | (g << f.Gshift) | (b << f.Bshift) | ((a << f.Ashift) & f.Amask);
        }
    }
}

}  // namespace

// The cache owns its textures. SDL_DestroyRenderer frees the textures of its renderer too, so the
// cache has to go before the renderer does.
ScaledPictureCache::~ScaledPictureCache() {
    for (Entry& entry : _entries) SDL_DestroyTexture(entry.texture);
}

void ScaledPictureCache::SetPixelCap(std::int64_t pixels) {
    _pixelCap = std::max<std::int64_t>(pixels, 0);
    // Asking for no extra room just trims to the new cap. Entries drawn in the current frame stay,
    // so pixels() can remain above the cap for now.
    MakeRoom(0, 0);
}

// A hit only refreshes the entry's age. A miss goes through SteadySize, MakeRoom and Scale in that
// order, so nothing is scaled for a key that is new or has no room. The texture stays the cache's:
// it survives the frame it was returned in, and a later frame may free it.
SDL_Texture* ScaledPictureCache::Get(PictureId picture, SDL_Surface* source, int width, int height, bool nearest,
                                     std::uint32_t tint) {
    if (width <= 0 || height <= 0) return nullptr;
    const Key key{picture, width, height, nearest, tint};
    for (Entry& entry : _entries) {
        if (entry.key == key) {
            entry.lastUsedFrame = _frame;
            return entry.texture;
        }
    }
    // SteadySize runs before the null test, so a request without a source still counts as the
    // first of the two frames.
    if (!SteadySize(key) || !source) return nullptr;
    const std::int64_t pixels = std::int64_t{width} * height;
    if (!MakeRoom(pixels, 1)) return nullptr;
    SDL_Texture* texture = Scale(source, key);
    if (!texture) return nullptr;
    _entries.push_back({key, texture, _frame});
    _pixels += pixels;
    return texture;
}

bool ScaledPictureCache::Has(PictureId picture, int width, int height, bool nearest, std::uint32_t tint) const {
    const Key key{picture, width, height, nearest, tint};
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.key == key && e.texture; });
}

// Only the first count slots are live; those after them hold keys left from earlier frames, as
// EndFrame resets the count alone.
bool ScaledPictureCache::Misses::Contains(const Key& key) const {
    return std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count), key) !=
           keys.begin() + static_cast<std::ptrdiff_t>(count);
}

bool ScaledPictureCache::SteadySize(const Key& key) {
    // A steady key is not noted again. If it then finds no room or scaling fails, the next frame
    // counts as its first miss, so it is tried again every second frame.
    if (_lastFrameMisses.Contains(key)) return true;
    // With all slots taken, further new keys are not noted and have to wait for a later frame.
    if (_misses.count < kMissSlots && !_misses.Contains(key)) _misses.keys[_misses.count++] = key;
    return false;
}

SDL_Texture* ScaledPictureCache::Scale(SDL_Surface* source, const Key& key) const {
    // The stretchers need both surfaces in the same pixel format, so the copy takes the source's.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, source->format->format);
    if (!scaled) return nullptr;
    const int stretched = key.nearest ? SDL_SoftStretch(source, nullptr, scaled, nullptr)
                                      : SDL_SoftStretchLinear(source, nullptr, scaled, nullptr);
    if (stretched == 0 && key.tint != kNoTint) Tint(scaled, key.tint);
    SDL_Texture* texture = stretched == 0 ? SDL_CreateTextureFromSurface(_renderer, scaled) : nullptr;
    // The texture has its own copy of the pixels, so the surface is freed whether or not the steps
    // above worked.
    SDL_FreeSurface(scaled);
    return texture;
}

bool ScaledPictureCache::MakeRoom(std::int64_t pixels, std::size_t slots) {
    // A picture larger than the whole cap is refused before any entry is given up for it.
    if (pixels > _pixelCap) return false;
    while (!_entries.empty() && (_entries.size() + slots > kMaxEntries || _pixels + pixels > _pixelCap)) {
        const auto oldest = std::min_element(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            return a.lastUsedFrame < b.lastUsedFrame;
        });
        // What this frame draws (or keeps on screen) stays: taking it would scale it again at the next
        // whole frame, every whole frame while the screen shows more than the cap.
        if (oldest->lastUsedFrame >= _frame) break;
        Remove(static_cast<std::size_t>(oldest - _entries.begin()));
    }
    // With a cap of 4,000,000 and 3,500,000 pixels on screen, 1,000,000 more are accepted, since
    // 4,500,000 is within twice the cap; with 7,500,000 on screen they are refused. The entry
    // count has no such leeway.
    return _entries.size() + slots <= kMaxEntries && _pixels + pixels <= kOnScreenCapFactor * _pixelCap;
}

// Fills the gap with the last entry instead of shifting the rest, so entry order means nothing and
// an index may name another entry afterwards. The pixel count is lowered while the key is still
// there to read.
void ScaledPictureCache::Remove(std::size_t index) {
    Entry& entry = _entries[index];
    SDL_DestroyTexture(entry.texture);
    _pixels -= std::int64_t{entry.key.width} * entry.key.height;
    entry = _entries.back();
    _entries.pop_back();
}

// Matches by picture alone, so every cached size and tint of it is kept. It helps only if called
// before this frame's Get calls make room and before EndFrame.
void ScaledPictureCache::KeepAlive(std::span<const PictureId> pictures) {
    for (Entry& entry : _entries)
        if (std::find(pictures.begin(), pictures.end(), entry.key.picture) != pictures.end())
            entry.lastUsedFrame = _frame;
}

void ScaledPictureCache::EndFrame() {
    // Going backwards, the entry Remove moves into slot i has already been checked, so none is
    // skipped. An entry last drawn in frame 10 is kept at the end of frame 130 and freed at the
    // end of 131.
    for (std::size_t i = _entries.size(); i-- > 0;)
        if (_entries[i].lastUsedFrame + kIdleFrames < _frame) Remove(i);
    // This frame's misses become what SteadySize looks up in the next one; the frame number moves
    // on last, after the ages were measured against it.
    _lastFrameMisses = _misses;
    _misses.count = 0;
    ++_frame;
}

}  // namespace Engine::Sdl
