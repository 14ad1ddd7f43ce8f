// The local ad network's pictures in the game window: the full-screen house-ad panel and the banner strip.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/objects/Handle.h"
#include "platform/objects/Math.h"
#include "platform/services/IAdNetworkSdk.h"

namespace Engine {

class Object;
class Text;
class World;

namespace LocalAdNetworkView {

// Object names, for scripted taps and tests.
inline constexpr const char* kPanelName = "HouseAdPanel";
inline constexpr const char* kCloseButtonName = "HouseAdClose";
inline constexpr const char* kBannerName = "HouseAdBanner";
inline constexpr const char* kAdButtonName = "HouseAdButton";  // "PLAY FREE" and "GET" on the pictures

// The banner strip in canvas pixels of the 1080x1920 reference.
inline constexpr Vec2 kBannerSize{1080, 168};

// The ads' own words in the player's language: key and English text in, the text to show out.
using TextLookup = std::function<std::string(std::string_view key, std::string_view english)>;

// A full-screen panel over everything (touches stop there) showing `picture` with its words drawn over it
// ("housead_interstitial" or "housead_rewarded"; the pictures carry none), a countdown label and a close
// button, hidden until SetCountdown shows it; onClose runs when the button is tapped. With onAdButton, the
// button painted on the interstitial's picture ("PLAY FREE") takes taps and runs it.
Ref<Object> ShowPanel(World& world, const std::string& picture, const std::string& caption,
                      std::function<void()> onClose, std::function<void()> onAdButton = {},
                      const TextLookup& texts = {});
// The countdown label's text ("Close in 3"; empty once it has ended) and whether the close button shows.
void SetCountdown(Object& panel, const std::string& text, bool closable);

// The banner strip along the top or bottom edge, above the scene's canvases but below the panel; its
// painted "GET" button runs onAdButton.
Ref<Object> ShowBanner(World& world, AdBannerPosition position, std::function<void()> onAdButton,
                       const TextLookup& texts = {});
// The height the banner strip under `banner` (what ShowBanner made) takes, in logical screen pixels.
float BannerHeight(const Object& banner);

}  // namespace LocalAdNetworkView
}  // namespace Engine
