// The drawing back-end interface: the SDL driver draws for real, RecordingRenderer keeps items for tests.
//
// Per frame: Begin(screen size, clear colour), Draw(item) for each item back to front, End().
// See DrawItem.h for coordinates.
#pragma once

#include <span>
#include <string>

#include "platform/objects/Math.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/FontMetrics.h"

namespace Engine {

class Renderer {
  public:
    virtual ~Renderer() = default;
    // screenSize: the logical screen in pixels; background: the main camera's colour (black without one).
    virtual void Begin(Vec2 screenSize, Color background) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    virtual void End() = 0;
    // A whole frame. `changed` lists where it differs from the last frame this renderer drew (logical
    // pixels; empty when not known). A renderer that keeps its last frame may redraw only there; this
    // one draws every item.
    virtual void DrawFrame(Vec2 screenSize, Color background, std::span<const DrawItem> items,
                           std::span<const Rect> changed) {
        (void)changed;
        Begin(screenSize, background);
        for (const DrawItem& item : items) Draw(item);
        End();
    }
    // Pictures about to be drawn (a popup that opens soon): a renderer that decodes pictures when they are
    // first drawn may start on them now, elsewhere, so that frame does not wait for the files.
    virtual void PreparePictures(std::span<const std::string> names) { (void)names; }
    // Metrics matching what Draw renders; install them as the services set's fonts.
    virtual const FontMetrics& fontMetrics() const = 0;
};

}  // namespace Engine
