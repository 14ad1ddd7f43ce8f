// Toast overlay layout: canvas, panel with fade group and show animation, message label.
#include "framework/popups/KorvoToastTemplate.h"

#include "framework/popups/KorvoToast.h"
#include "framework/popups/ToastShowAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

constexpr Engine::Vec2 kPanelAnchor{0.5f, 0.18f};  // of the screen, above the banner slot
constexpr Engine::Vec2 kPanelSize{240, 96};        // the width is refitted to each message
constexpr float kMessageFontSize = 40;
constexpr Engine::Color kPanelColor{0.08f, 0.08f, 0.1f, 0.85f};

}  // namespace

void BuildKorvoToastTemplate(Engine::Object& root) {
    Engine::World& world = root.world();
    root.AddComponent<Engine::Canvas>();

    Engine::Object& panel = world.CreateObject("Background", &root);
    auto& panelRect = panel.AddComponent<Engine::RectTransform>();
    panelRect.Place(kPanelAnchor, {}, kPanelSize);
    auto& panelImage = panel.AddComponent<Engine::Image>();
    panelImage.color = kPanelColor;
    panelImage.raycastTarget = false;  // a toast never takes touches
    panel.AddComponent<Engine::CanvasGroup>().blocksRaycasts = false;
    auto& animation = panel.AddComponent<ToastShowAnimation>();

    Engine::Object& message = world.CreateObject("Message", &panel);
    auto& messageRect = message.AddComponent<Engine::RectTransform>();
    messageRect.StretchToParent();
    auto& label = message.AddComponent<Engine::Text>("", kMessageFontSize);
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;

    auto& toast = root.AddComponent<KorvoToast>();
    toast.backgroundTransform = panelRect;
    toast.messageTransform = messageRect;
    toast.animator = animation;
}

}  // namespace Korvo
