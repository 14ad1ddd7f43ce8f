// Renderer for tests and headless runs: keeps the last completed frame's items (reusing its buffers)
// and finds them by picture, text or source.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Renderer.h"

namespace Engine {

class Component;

class RecordingRenderer : public Renderer {
  public:
    void Begin(Vec2 screenSize, Color background) override;
    void Draw(const DrawItem& item) override;
    void End() override;
    const FontMetrics& fontMetrics() const override { return _metrics; }

    // The last frame that ended.
    const std::vector<DrawItem>& items() const { return _frame; }
    int frameCount() const { return _frames; }
    Vec2 screenSize() const { return _screen; }
    Color background() const { return _background; }

    // First item (in drawing order) with that picture / exact text / source; nullptr if none.
    const DrawItem* FindPicture(std::string_view picture) const;
    const DrawItem* FindText(std::string_view text) const;
    const DrawItem* FindSource(const Component& source) const;
    int CountPicture(std::string_view picture) const;
    // Position in drawing order, -1 if absent.
    int IndexOfPicture(std::string_view picture) const;
    int IndexOfText(std::string_view text) const;

  private:
    ApproximateFontMetrics _metrics;
    std::vector<DrawItem> _building;  // the frame being drawn; swapped with _frame at End
    size_t _count = 0;
    std::vector<DrawItem> _frame;
    Vec2 _screen;
    Color _background;
    int _frames = 0;
};

}  // namespace Engine
