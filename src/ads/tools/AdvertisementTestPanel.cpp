// Layout of the ad test panel: one button per operation in a column, the log view below, a close button.
#include "ads/tools/AdvertisementTestPanel.h"

#include <functional>
#include <string>
#include <utility>

#include "ads/tools/AdvertisementTestAction.h"
#include "ads/tools/AdvertisementTesting.h"
#include "ads/tools/PellamTest.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Modal.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

constexpr int kPanelSortingOrder = 1600;  // over the banner, under full-screen ads
constexpr float kRowHeight = 104;
constexpr Engine::Color kInk{0.12f, 0.12f, 0.16f, 1};

Engine::Object& Rect(Engine::World& world, const char* name, Engine::Object& parent, Engine::Vec2 anchor,
                     Engine::Vec2 position, Engine::Vec2 size) {
    Engine::Object& o = world.CreateObject(name, &parent);
    o.AddComponent<Engine::RectTransform>().Place(anchor, position, size);
    return o;
}

Engine::Text& Caption(Engine::World& world, Engine::Object& parent, std::string words, float size,
                      Engine::Color color) {
    Engine::Object& o = world.CreateObject("Text", &parent);
    o.AddComponent<Engine::RectTransform>().StretchToParent();
    Engine::Text& text = o.AddComponent<Engine::Text>(std::move(words), size);
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

Engine::Button& PanelButton(Engine::World& world, Engine::Object& parent, const char* name, const char* label,
                            Engine::Vec2 anchor, Engine::Vec2 position, std::function<void()> action) {
    Engine::Object& o = Rect(world, name, parent, anchor, position, {620, kRowHeight - 14});
    o.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("button_wide"));
    Engine::Button& button = o.AddComponent<Engine::Button>();
    if (action) button.onClick.AddListener(std::move(action));
    Caption(world, o, label, 36, kInk);
    return button;
}

}  // namespace

Engine::Object* OpenAdvertisementTestPanel(Engine::World& world) {
    if (!Engine::Application::Current().isDevelopmentBuild()) return nullptr;
    if (Engine::Object* open = world.Find(kAdvertisementTestPanelName)) return open;
    Engine::Object* root = nullptr;
    world.Build([&] {
        Engine::Object& canvasObject = world.CreateObject(kAdvertisementTestPanelName);
        canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kPanelSortingOrder;
        if (!world.FindObjectOfType<Engine::EventSystem>()) canvasObject.AddComponent<Engine::EventSystem>();
        auto& testing = canvasObject.AddComponent<AdvertisementTesting>();
        const Engine::Ref<AdvertisementTesting> panel(testing);
        const auto call = [panel](void (AdvertisementTesting::*operation)()) -> std::function<void()> {
            return [panel, operation] {
                if (AdvertisementTesting* p = panel.get()) (p->*operation)();
            };
        };

        Engine::Object& backdrop = world.CreateObject("Backdrop", &canvasObject);
        backdrop.AddComponent<Engine::RectTransform>().StretchToParent();
        backdrop.AddComponent<Engine::Image>().color = {0, 0, 0, 0.55f};

        Engine::Object& buttons = Rect(world, "ButtonContainer", canvasObject, {0.5f, 1}, {0, -200}, {640, 1120});
        struct Row {
            const char* name;
            const char* label;
            void (AdvertisementTesting::*operation)();
        };
        const Row rows[] = {
            {"Interstitial", "Interstitial", &AdvertisementTesting::TestInterstitial},
            {"Rewarded", "Rewarded video", &AdvertisementTesting::TestRewarded},
            {"ShowBanner", "Show banner", &AdvertisementTesting::TestShowBanner},
            {"HideBanner", "Hide banner", &AdvertisementTesting::TestHideBanner},
            {"Status", "Manager status", &AdvertisementTesting::TestAdvertisementManagerStatus},
            {"Reset", "Reset manager", &AdvertisementTesting::ResetAdvertisementManager},
            {"ToggleLog", "Show / hide log", &AdvertisementTesting::ToggleLogVisibility},
            {"ClearLog", "Clear log", &AdvertisementTesting::ClearLog},
        };
        float y = 0;
        for (const Row& row : rows) {
            PanelButton(world, buttons, row.name, row.label, {0.5f, 1}, {0, y}, call(row.operation));
            y -= kRowHeight;
        }
        Engine::Object& mediation =
            PanelButton(world, buttons, "MediationTest", "Mediation test", {0.5f, 1}, {0, y}, {}).object();
        auto& action = mediation.AddComponent<AdvertisementTestAction>();
        mediation.GetComponent<Engine::Button>()->onClick.AddListener(
            [ref = Engine::Ref<AdvertisementTestAction>(action)] {
                if (AdvertisementTestAction* a = ref.get()) a->ShowMediationTest(0);
            });
        y -= kRowHeight;
        PanelButton(world, buttons, "PellamTest", "First adapter's test", {0.5f, 1}, {0, y}, {})
            .object()
            .AddComponent<PellamTest>();

        Engine::Object& logView = Rect(world, "LogContainer", canvasObject, {0.5f, 0}, {0, 150}, {1000, 380});
        logView.AddComponent<Engine::Image>().color = {1, 1, 1, 0.9f};
        Engine::Text& logText = Caption(world, logView, "", 30, kInk);
        logText.alignment = Engine::TextAnchor::UpperLeft;

        PanelButton(world, canvasObject, "ToggleButtons", "Buttons", {0.5f, 0}, {0, 545},
                    call(&AdvertisementTesting::ToggleButtonsVisibility));
        Engine::Object& close = Rect(world, "Close", canvasObject, {1, 1}, {-90, -90}, {120, 120});
        close.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("icon_close"));
        // The close mark and the back key both take the panel away.
        const std::function<void()> closePanel = [root = Engine::Ref<Engine::Object>(canvasObject)] {
            if (Engine::Object* o = root.get()) o->world().Destroy(*o);
        };
        close.AddComponent<Engine::Button>().onClick.AddListener(closePanel);
        canvasObject.AddComponent<Engine::Modal>(closePanel);

        testing.ButtonContainer = buttons;
        testing.LogContainer = logView;
        testing.LogText = logText;
        root = &canvasObject;
    });
    return root;
}

}  // namespace Korvo
