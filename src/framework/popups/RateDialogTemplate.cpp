// Rate dialog layout: dimmed screen, panel with title, icon, message, RATE and close buttons.
#include "framework/popups/RateDialogTemplate.h"

#include <string>

#include "framework/services/LocalizationManager.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusFirst.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// The dialog is built in code under the given root: a canvas, a dim image stretched over it, and a
// centred panel that UiObject and Label fill with title, icon, message and two buttons. Texts are
// looked up once, during the build. RatePopup goes on the root last with the panel as its animated
// container, and its Start opens the dialog, so the builder never calls Show. No click handlers
// are attached here.
constexpr int kSortingOrder = 900;  // above the game's screens, below the consent dialogs
constexpr Engine::Color kDim{0, 0, 0, 0.6f};
constexpr Engine::Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Engine::Color kRateColor{0.3f, 0.7f, 0.35f, 1};
constexpr Engine::Vec2 kPanelSize{900, 1040};
// Side of the square close button; the title's inset is derived from it too.
constexpr float kCloseSize = 120;

// The anchor is a fraction of the parent counted from its bottom left, and position is an offset
// from that point. Items hung from the top edge therefore have a negative y, those standing on the
// bottom edge a positive one.
Engine::Object& UiObject(Engine::Object& parent, std::string name, Engine::Vec2 anchor, Engine::Vec2 position,
                         Engine::Vec2 size) {
    Engine::Object& o = parent.world().CreateObject(std::move(name), &parent);
    o.AddComponent<Engine::RectTransform>().Place(anchor, position, size);
    return o;
}

// `inset` keeps the label clear of the close mark in the panel's top corner.
Engine::Text& Label(Engine::Object& parent, std::string name, std::string text, float fontSize, float y, float height,
                    float inset = 40) {
    // The inset comes off both sides, so the text stays centred: the default 40 leaves 900 - 80 =
    // 820.
    Engine::Object& o = UiObject(parent, std::move(name), {0.5f, 1}, {0, y}, {kPanelSize.x - 2 * inset, height});
    auto& label = o.AddComponent<Engine::Text>(std::move(text), fontSize);
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.color = kInk;
    label.raycastTarget = false;
    label.shrinkToFit = true;  // a longer translation still fits
    return label;
}

Engine::Sprite Picture(std::string_view name) { return Engine::AssetCatalog::Current().GetSprite(name); }

}  // namespace

void RatePopup::Start() { Show(); }

void BuildRateDialogTemplate(Engine::Object& root) {
    Engine::World& world = root.world();
    root.AddComponent<Engine::Canvas>().sortingOrder = kSortingOrder;
    // On the root, so one alpha covers the dim and the panel together.
    root.AddComponent<Engine::CanvasGroup>();

    Engine::Object& dim = world.CreateObject("Dim", &root);
    dim.AddComponent<Engine::RectTransform>().StretchToParent();
    dim.AddComponent<Engine::Image>().color = kDim;  // takes the touches meant for the screen below

    Engine::Object& panel = UiObject(root, "Panel", {0.5f, 0.5f}, {0, 0}, kPanelSize);
    panel.AddComponent<Engine::Image>(Picture("panel"));

    const std::string product = Engine::Application::Current().productName();
    std::string title = LocalizationManager::TextOr("rate.title", "Enjoying {0}?");
    // Only the first {0} is replaced, and a translation without one is shown as it is.
    if (const std::size_t at = title.find("{0}"); at != std::string::npos) title.replace(at, 3, product);
    // An inset of 120 + 40 = 160 leaves the title 900 - 320 = 580.
    Label(panel, "Title", title, 64, -90, 110, kCloseSize + 40).bold = true;

    Engine::Object& icon = UiObject(panel, "GameIcon", {0.5f, 1}, {0, -250}, {640, 240});
    icon.AddComponent<Engine::Image>().raycastTarget = false;  // the rate manager gives it the app's icon

    Label(panel, "Message",
          LocalizationManager::TextOr(
              "rate.message", "If you like playing, please take\na moment to rate it.\nThank you for your support!"),
          40, -520, 200);

    Engine::Object& rate = UiObject(panel, "RateButton", {0.5f, 0}, {0, 110}, {560, 140});
    rate.tag = "RATE";
    rate.AddComponent<Engine::FocusFirst>();  // Enter rates
    rate.AddComponent<Engine::Image>(Picture("button_wide")).color = kRateColor;
    rate.AddComponent<Engine::Button>();
    Engine::Object& caption = world.CreateObject("Text", &rate);
    caption.AddComponent<Engine::RectTransform>().StretchToParent();
    auto& captionText = caption.AddComponent<Engine::Text>(LocalizationManager::TextOr("rate.button", "RATE"), 56);
    captionText.alignment = Engine::TextAnchor::MiddleCenter;
    captionText.bold = true;
    captionText.color = Engine::Color::White();
    // The caption covers the whole button, so it is kept out of touch tests and the button's own
    // image receives them.
    captionText.raycastTarget = false;
    captionText.shrinkToFit = true;

    Engine::Object& close = UiObject(panel, "CloseButton", {1, 1}, {-20, -20}, {kCloseSize, kCloseSize});
    close.AddComponent<Engine::Image>(Picture("icon_close")).color = kInk;  // the icon is white; the panel is light
    close.AddComponent<Engine::Button>();

    auto& popup = root.AddComponent<RatePopup>();
    // Only the panel scales; the dim lies outside it and keeps covering the screen while it fades.
    // The dereference relies on UiObject, which gives each object it creates a RectTransform.
    popup.animContainer = *panel.GetComponent<Engine::RectTransform>();
}

}  // namespace Korvo
