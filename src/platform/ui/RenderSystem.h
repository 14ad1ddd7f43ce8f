// Builds a frame's draw list from the world and feeds it to a Renderer; buffers are reused across frames.
//
// Order: world sprites through Camera::main (none without a main camera) by sortingOrder, then
// object creation order; then each root Canvas by sortingOrder (then creation order), its UI in
// hierarchy order (parent before children, siblings in order). Skipped: inactive objects, disabled
// components, sprites/images without anything to show, and anything whose effective alpha is 0.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui/Damage.h"
#include "platform/ui/DrawItem.h"

namespace Engine {

class Canvas;
class Renderer;
class SpriteRenderer;
class World;

class RenderSystem {
  public:
    // Replaces `out` with this frame's items. Reuses out's elements (and their strings), so a
    // steady frame does not allocate.
    void Collect(World& world, std::vector<DrawItem>& out);
    // Collect into the system's own buffer, then Begin/Draw.../End on the renderer.
    void Render(World& world, Renderer& renderer) { RenderIfChanged(world, renderer, true); }
    // Collects, and draws only when the items, the background or the screen size differ from the last
    // frame drawn, or when `force` (a window that was exposed or resized). Returns whether it drew.
    bool RenderIfChanged(World& world, Renderer& renderer, bool force);
    const std::vector<DrawItem>& items() const { return _items; }

  private:
    bool LooksLikeLastDrawn(Vec2 screen, Color background) const;
    // Fills _damage with where the items differ from the last frame drawn; false when that is not
    // worth knowing (another screen or background, or most of the screen changed).
    bool FindDamage(Vec2 screen, Color background);
    // Lists of different lengths (a tile entering the board's ring end): items are paired by their source,
    // and those that came, went, changed or moved in the drawing order are damage; false when the
    // sources do not pair items one to one.
    bool FindDamageBySource(Vec2 screen);

    std::vector<DrawItem> _items;
    std::vector<DrawItem> _drawn;  // the items of the last frame drawn; copied into, so capacity is kept
    Vec2 _drawnScreen;
    Color _drawnBackground;
    Damage _damage;
    std::vector<std::pair<const Component*, std::size_t>> _drawnBySource;  // scratch, capacity kept
    std::vector<char> _drawnMatched;
    std::vector<const SpriteRenderer*> _sprites;
    std::vector<const Canvas*> _canvases;
};

}  // namespace Engine
