// Builds a frame's draw list from the world and feeds it to a Renderer; buffers are reused across frames.
//
// Order: world sprites through Camera::main (none without a main camera) by sortingOrder, then
// object creation order; then each root Canvas by sortingOrder (then creation order), its UI in
// hierarchy order (parent before children, siblings in order). Skipped: inactive objects, disabled
// components, sprites/images without anything to show, and anything whose effective alpha is 0.
#pragma once

#include <vector>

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
    void Render(World& world, Renderer& renderer);
    const std::vector<DrawItem>& items() const { return _items; }

  private:
    std::vector<DrawItem> _items;
    std::vector<const SpriteRenderer*> _sprites;
    std::vector<const Canvas*> _canvases;
};

}  // namespace Engine
