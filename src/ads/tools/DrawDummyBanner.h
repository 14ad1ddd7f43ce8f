// Development placeholder that marks where the banner and a phone's notch will be, so layouts can be
// checked without ads. Rectangles are in screen pixels, y measured down from the top edge.
//
// Recomputes its rectangles at Start and whenever the game view's aspect ratio changes; each frame it
// draws the boxes of Boxes() as labelled UI boxes on its own canvas, above the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"

namespace Korvo {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class DrawDummyBanner : public Engine::Cloneable<DrawDummyBanner> {
  public:
    struct Box {
        PixelRect rect;
        std::string label;
    };

    float oldAspectRatio = 0;
    PixelRect topBannerRect;
    PixelRect bottomBannerRect;
    PixelRect notchRect;
    PixelRect ipadPosRectPortrait{20.0f / 768, 0, 728.0f / 768, 90.0f / 1024};
    PixelRect iphoneXPosRectPortrait{35.0f / 472, 58.0f / 1024, 402.0f / 472, 62.0f / 1024};
    PixelRect iphoneXNotchPosRectPortrait{105.0f / 472, 0, 260.0f / 472, 38.0f / 1024};
    std::string device;

    void InitBannerDummy(float aspectRatio);
    // The size of the main game view: here, the world's logical screen.
    static Engine::Vec2 GetMainGameViewSize();
    // What the next draw shows, in drawing order.
    std::vector<Box> Boxes() const;
    // Box labels' font size: the screen height / 40, fractional part dropped.
    static int FontSize();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void SyncBoxes();
    Engine::Ref<Engine::Object> _canvas;
};

}  // namespace Korvo
