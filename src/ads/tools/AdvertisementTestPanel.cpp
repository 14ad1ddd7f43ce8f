// Layout of the ad test panel: a header with the close button, the operations as a list that pages when it
// does not fit, the log view below; all inside one panel on the 1080x1920 reference.
#include "ads/tools/AdvertisementTestPanel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/tools/AdvertisementTestAction.h"
#include "ads/tools/AdvertisementTesting.h"
#include "ads/tools/PagedRows.h"
#include "ads/tools/PellamTest.h"
#include "framework/services/LocalizationManager.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// The panel's words in the player's language.
std::string T(std::string_view key, std::string_view english) { return LocalizationManager::TextOr(key, english); }

constexpr int kPanelSortingOrder = 1600;  // over the banner, under full-screen ads
// The pitch from one row to the next. Buttons are 14 lower than this, which leaves the gap between
// them.
constexpr float kRowHeight = 104;
constexpr int kRowsPerPage = 8;
constexpr Engine::Vec2 kPanelSize{1000, 1600};
constexpr float kPanelLift = 84;  // half the banner strip: the panel clears it
constexpr float kHeaderHeight = 170;
// The heights are tied together. Measured from the panel's bottom, the log spans 140 to 490, while
// the header (170), eight rows (832) and the paging row (104) reach down to 1600 - 1106 = 494.
// Only 4 units are spare, so raising one height means lowering another.
constexpr float kLogHeight = 350;
// The panel picture ends this far above the bottom of its box (its rounded foot and shadow).
constexpr float kPictureFoot = 140;
// The panel picture's rounded frame: what sits in the panel keeps this far from its edges.
constexpr float kFrameInset = 64;
constexpr Engine::Color kInk{0.12f, 0.12f, 0.16f, 1};

// Creates a child placed relative to a point of its parent. Anchors run from 0 to 1 with y = 1 at
// the top, so elements hung from the top use a negative y offset.
Engine::Object& Rect(Engine::World& world, const char* name, Engine::Object& parent, Engine::Vec2 anchor,
                     Engine::Vec2 position, Engine::Vec2 size) {
    Engine::Object& o = world.CreateObject(name, &parent);
    o.AddComponent<Engine::RectTransform>().Place(anchor, position, size);
    return o;
}

// Adds a text that fills its parent, and returns it so that callers can change the defaults, as
// the title does with bold and the log with its alignment.
Engine::Text& Caption(Engine::World& world, Engine::Object& parent, std::string words, float size,
                      Engine::Color color) {
    Engine::Object& o = world.CreateObject("Text", &parent);
    o.AddComponent<Engine::RectTransform>().StretchToParent();
    Engine::Text& text = o.AddComponent<Engine::Text>(std::move(words), size);
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.color = color;
    // Lets touches through to the button underneath, which would otherwise be covered by its own
    // label.
    text.raycastTarget = false;
    // Labels come from the player's language and vary in length, while the buttons have fixed
    // sizes.
    text.shrinkToFit = true;
    return text;
}

Engine::Button& PanelButton(Engine::World& world, Engine::Object& parent, const char* name, const std::string& label,
                            Engine::Vec2 anchor, Engine::Vec2 position, std::function<void()> action,
                            Engine::Vec2 size = {620, kRowHeight - 14}) {
    Engine::Object& o = Rect(world, name, parent, anchor, position, size);
    o.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("button_wide"));
    Engine::Button& button = o.AddComponent<Engine::Button>();
    // An empty action is allowed and adds no listener. The MediationTest and PellamTest rows rely
    // on this, as they get their behaviour from a component added afterwards.
    if (action) button.onClick.AddListener(std::move(action));
    Caption(world, o, label, 36, kInk);
    return button;
}

}  // namespace

Engine::Object* OpenAdvertisementTestPanel(Engine::World& world) {
    if (!Engine::Application::Current().isDevelopmentBuild()) return nullptr;
    // The object's name is what keeps the panel single: a second call returns the existing canvas
    // and builds nothing.
    if (Engine::Object* open = world.Find(kAdvertisementTestPanelName)) return open;
    Engine::Object* root = nullptr;
    // The lambda captures locals by reference and sets root, which is returned right after, so the
    // build has to run before this call returns.
    world.Build([&] {
        Engine::Object& canvasObject = world.CreateObject(kAdvertisementTestPanelName);
        canvasObject.AddComponent<Engine::Canvas>().sortingOrder = kPanelSortingOrder;
        // Added only when the world has none, so there are never two from here. It sits on the
        // canvas and therefore goes away with the panel.
        if (!world.FindObjectOfType<Engine::EventSystem>()) canvasObject.AddComponent<Engine::EventSystem>();
        auto& testing = canvasObject.AddComponent<AdvertisementTesting>();
        // Listeners hold this reference rather than a raw pointer and check it on each press, so a
        // press after the component is gone does nothing.
        const Engine::Ref<AdvertisementTesting> panelRef(testing);
        // Turns an operation of AdvertisementTesting into a plain listener, so the header and the
        // row table can name just the member function.
        const auto call = [panelRef](void (AdvertisementTesting::*operation)()) -> std::function<void()> {
            return [panelRef, operation] {
                if (AdvertisementTesting* p = panelRef.get()) (p->*operation)();
            };
        };

        Engine::Object& backdrop = world.CreateObject("Backdrop", &canvasObject);
        backdrop.AddComponent<Engine::RectTransform>().StretchToParent();
        backdrop.AddComponent<Engine::Image>().color = {0, 0, 0, 0.55f};  // takes the touches meant for the game

        // On the 1920 high reference the lifted panel spans 960 + 84 - 800 = 244 to 1844 from the
        // bottom, which leaves 76 above it.
        Engine::Object& panel = Rect(world, "Panel", canvasObject, {0.5f, 0.5f}, {0, kPanelLift}, kPanelSize);
        panel.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("panel"));

        // Header: the title, the buttons toggle on the left, the close mark on the right, all in the panel.
        Engine::Object& title = Rect(world, "Title", panel, {0.5f, 1}, {0, -kFrameInset}, {480, 80});
        Caption(world, title, T("adtest.title", "Ad tests"), 52, kInk).bold = true;
        PanelButton(world, panel, "ToggleButtons", T("adtest.buttons", "Buttons"), {0, 1}, {kFrameInset, -kFrameInset},
                    call(&AdvertisementTesting::ToggleButtonsVisibility), {190, 80});
        // The extra 10 lines up the centres: the 80 high toggle starts 64 below the top and the
        // 100 high close mark starts 54 below it, so both are centred at 104.
        Engine::Object& close = Rect(world, "Close", panel, {1, 1}, {-kFrameInset, -kFrameInset + 10}, {100, 100});
        close.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("icon_close")).color = kInk;
        // The close mark and the back key both take the panel away.
        const std::function<void()> closePanel = [root = Engine::Ref<Engine::Object>(canvasObject)] {
            // Destroying the canvas object takes its children along. The reference makes a second
            // close request harmless.
            if (Engine::Object* o = root.get()) o->world().Destroy(*o);
        };
        close.AddComponent<Engine::Button>().onClick.AddListener(closePanel);
        canvasObject.AddComponent<Engine::Modal>(closePanel);

        // The operations: a list of rows that pages when they do not all fit, with More and Back under it.
        const float listHeight = kRowHeight * static_cast<float>(kRowsPerPage);
        // One row taller than the list inside it (832 + 104 = 936); the spare strip at the bottom
        // holds Back and More. ToggleButtons hides this whole container, while the toggle itself
        // sits outside it and stays reachable.
        Engine::Object& buttons =
            Rect(world, "ButtonContainer", panel, {0.5f, 1}, {0, -kHeaderHeight}, {640, listHeight + kRowHeight});
        Engine::Object& list = Rect(world, "List", buttons, {0.5f, 1}, {0, 0}, {640, listHeight});
        auto& rows = list.AddComponent<PagedRows>();
        // Both values are set before SetRows hands over the rows that depend on them.
        rows.rowHeight = kRowHeight;
        rows.rowsPerPage = kRowsPerPage;
        // The name identifies the object and stays the same in every language; only the label is
        // translated.
        struct Row {
            const char* name;
            std::string label;
            void (AdvertisementTesting::*operation)();
        };
        // These eight rows fill one page at eight rows per page; the two rows added below them
        // bring the list to ten and make a second page necessary.
        const Row operations[] = {
            {"Interstitial", T("adtest.interstitial", "Interstitial"), &AdvertisementTesting::TestInterstitial},
            {"Rewarded", T("adtest.rewarded", "Rewarded video"), &AdvertisementTesting::TestRewarded},
            {"ShowBanner", T("adtest.showBanner", "Show banner"), &AdvertisementTesting::TestShowBanner},
            {"HideBanner", T("adtest.hideBanner", "Hide banner"), &AdvertisementTesting::TestHideBanner},
            {"Status", T("adtest.status", "Manager status"), &AdvertisementTesting::TestAdvertisementManagerStatus},
            {"Reset", T("adtest.reset", "Reset manager"), &AdvertisementTesting::ResetAdvertisementManager},
            {"ToggleLog", T("adtest.toggleLog", "Show / hide log"), &AdvertisementTesting::ToggleLogVisibility},
            {"ClearLog", T("adtest.clearLog", "Clear log"), &AdvertisementTesting::ClearLog},
        };
        std::vector<Engine::Ref<Engine::Object>> rowObjects;
        // Rows are all created at the same spot, because their places in the list are left to
        // PagedRows. The order of this vector is the order handed to it.
        for (const Row& row : operations)
            rowObjects.emplace_back(
                &PanelButton(world, list, row.name, row.label, {0.5f, 1}, {0, 0}, call(row.operation)).object());
        Engine::Object& mediation =
            PanelButton(world, list, "MediationTest", T("adtest.mediation", "Mediation test"), {0.5f, 1}, {0, 0}, {})
                .object();
        // The action lives on the row's own object, and the listener reaches it through a checked
        // reference.
        auto& action = mediation.AddComponent<AdvertisementTestAction>();
        mediation.GetComponent<Engine::Button>()->onClick.AddListener(
            [ref = Engine::Ref<AdvertisementTestAction>(action)] {
                if (AdvertisementTestAction* a = ref.get()) a->ShowMediationTest(0);
            });
        rowObjects.emplace_back(&mediation);
        Engine::Object& pellam = PanelButton(world, list, "PellamTest",
                                             T("adtest.firstAdapter", "First adapter's test"), {0.5f, 1}, {0, 0}, {})
                                     .object();
        pellam.AddComponent<PellamTest>();
        rowObjects.emplace_back(&pellam);
        // Called once the vector is complete, since the move hands it over and nothing can be
        // added here afterwards.
        rows.SetRows(std::move(rowObjects));
        const Engine::Ref<PagedRows> rowsRef(rows);
        // Back and More hang from the bottom corners: two widths of 300 and two margins of 10
        // leave a gap of 20 in the 640 wide container.
        PanelButton(world, buttons, "BackPage", T("adtest.back", "< Back"), {0, 0}, {10, 7},
                    [rowsRef] {
                        if (PagedRows* r = rowsRef.get()) r->PreviousPage();
                    },
                    {300, kRowHeight - 14});
        PanelButton(world, buttons, "MorePage", T("adtest.more", "More >"), {1, 0}, {-10, 7},
                    [rowsRef] {
                        if (PagedRows* r = rowsRef.get()) r->NextPage();
                    },
                    {300, kRowHeight - 14});

        Engine::Object& logView = Rect(world, "LogContainer", panel, {0.5f, 0}, {0, kPictureFoot},
                                       {kPanelSize.x - 2 * kFrameInset, kLogHeight});
        logView.AddComponent<Engine::Image>().color = {1, 1, 1, 0.9f};
        // A box of its own, because Caption stretches the text to its parent: 832 by 320 inside
        // the 872 by 350 view gives margins of 20 at the sides and 15 above and below. Its width
        // is also what the log lines are wrapped to.
        Engine::Object& logBox = Rect(world, "LogText", logView, {0.5f, 0.5f}, {0, 0},
                                      {kPanelSize.x - 2 * kFrameInset - 40, kLogHeight - 30});
        Engine::Text& logText = Caption(world, logBox, "", 30, kInk);
        logText.alignment = Engine::TextAnchor::UpperLeft;

        // To be filled before AdvertisementTesting::Start, which writes the first log line through
        // LogText; while LogText is unset, UpdateLog returns without writing.
        testing.ButtonContainer = buttons;
        testing.LogContainer = logView;
        testing.LogText = logText;
        root = &canvasObject;
    });
    return root;
}

}  // namespace Korvo
