// The local ad network's pictures in the game window: the full-screen house-ad panel and the banner strip.
#pragma once

#include <functional>
#include <string>

#include "platform/objects/Handle.h"
#include "platform/services/IAdNetworkSdk.h"

namespace Engine {

class Object;
class Text;
class World;

namespace LocalAdNetworkView {

// A full-screen panel over everything (touches stop there) showing `picture`, a countdown label and a
// close button that appears once the countdown ends; onClose runs when the button is tapped.
Ref<Object> ShowPanel(World& world, const std::string& picture, const std::string& caption,
                      std::function<void()> onClose);
// "Close in 3" while seconds remain, then the close button.
void SetCountdown(Object& panel, int secondsLeft);

// The banner strip along the top or bottom edge, above the scene's canvases but below the panel.
Ref<Object> ShowBanner(World& world, AdBannerPosition position);

}  // namespace LocalAdNetworkView
}  // namespace Engine
