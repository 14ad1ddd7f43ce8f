// The consent dialogs as UI objects on their own top-most canvas; each removes itself when answered.
#include "desktop/ConsentDialogView.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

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

namespace Engine::ConsentDialogView {
namespace {

constexpr int kDialogSortingOrder = 1000;  // above every scene canvas
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Color kLink{0.1f, 0.35f, 0.8f, 1};
constexpr Color kAccept = Color::White();         // the wide button's own green, as the game's buttons show it
constexpr Color kDecline{0.62f, 0.66f, 0.7f, 1};  // the same button greyed: the lesser choice
constexpr float kPanelWidth = 960;
constexpr size_t kWrapColumns = 46;  // body text at 34 px fits the panel at this many characters

// Greedy word wrap: labels do not wrap by themselves.
std::string Wrap(std::string_view text, size_t columns) {
    std::string out;
    size_t lineLength = 0;
    while (!text.empty()) {
        // For the last word there is no space left: find gives npos, and substr then takes the
        // whole rest.
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The 1 is the space that would join the word to the line. With 46 columns, "To play,
        // please read and accept our Terms of" is 44 long, and "Service" would make it 44 + 1 + 7
        // = 52, so it starts the next line. A word longer than a whole line is not split; the
        // lineLength test keeps it from leaving an empty line before it at the start.
        if (lineLength > 0 && lineLength + 1 + word.size() > columns) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // Drops the word together with the space after it. After the last word the whole rest
        // goes, which ends the loop.
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    return out;
}

// The panel and the labels and buttons on it are placed through here: anchor is a point of the
// parent as fractions of its size, and position is the offset from that point. Text anchored at y
// = 1 therefore uses negative offsets to go down from the top, and the bottom buttons, anchored at
// y = 0, use positive ones.
Object& UiObject(World& world, std::string name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>().Place(anchor, position, size);
    return o;
}

// Hangs from the top of the parent and is 80 narrower than the panel. The Text is returned so that
// callers can set more on it, as the titles do with bold.
Text& Label(World& world, Object& parent, std::string text, float fontSize, float y, float height, Color color = kInk) {
    Object& o = UiObject(world, "Label", parent, {0.5f, 1}, {0, y}, {kPanelWidth - 80, height});
    Text& label = o.AddComponent<Text>(std::move(text), fontSize);
    label.alignment = TextAnchor::MiddleCenter;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

// A button's text, filling the button and leaving touches to it.
void Caption(World& world, Object& button, std::string label, float fontSize, Color color, bool bold = false) {
    Object& text = world.CreateObject("Text", &button);
    text.AddComponent<RectTransform>().StretchToParent();
    Text& caption = text.AddComponent<Text>(std::move(label), fontSize);
    caption.alignment = TextAnchor::MiddleCenter;
    caption.color = color;
    caption.bold = bold;
    caption.raycastTarget = false;
}

// The caption is made as a child object of the button, and ShowDetails relies on that to find the
// text of a switch and change it.
Button& TextButton(World& world, Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color) {
    Object& o = UiObject(world, std::move(name), parent, anchor, position, size);
    Image& background = o.AddComponent<Image>(AssetCatalog::Current().GetSprite("button_wide"));
    background.color = color;
    Button& button = o.AddComponent<Button>();
    Caption(world, o, std::move(label), 44, Color::White(), true);  // white bold, as on the game's buttons
    return button;
}

Button& LinkButton(World& world, Object& parent, std::string label, std::string url, float y) {
    Object& o = UiObject(world, "Link", parent, {0.5f, 1}, {0, y}, {kPanelWidth - 120, 64});
    o.AddComponent<Image>().color = Color::Clear();  // the touch area
    Button& button = o.AddComponent<Button>();
    Caption(world, o, std::move(label), 38, kLink);
    // The listener owns its copy of the address, so a click does not depend on the dialog
    // description the address came from.
    button.onClick.AddListener([url = std::move(url)] { Application::Current().OpenURL(url); });
    return button;
}

// A full-screen canvas that swallows touches, with a centred panel, on the modal stack with what the
// back key does to it; returns the panel.
Object& DialogRoot(World& world, const char* name, float panelHeight, Ref<Object>& root,
                   ModalStack::BackAction onBack) {
    // Both pointers are set inside the lambda and panel is dereferenced after the call, so this
    // relies on Build running the lambda before it returns. ShowTerms and ShowDetails call this
    // from within their own Build, so the calls nest.
    Object* created = nullptr;
    Object* panel = nullptr;
    world.Build([&] {
        Object& canvasObject = world.CreateObject(name);
        canvasObject.AddComponent<Canvas>().sortingOrder = kDialogSortingOrder;
        // An event system is added only when the world has none, to avoid a second one. It sits on
        // the canvas object, so it goes when the dialog is destroyed.
        if (!world.FindObjectOfType<EventSystem>()) canvasObject.AddComponent<EventSystem>();
        Object& dim = world.CreateObject("Dim", &canvasObject);
        dim.AddComponent<RectTransform>().StretchToParent();
        dim.AddComponent<Image>().color = kDim;
        panel = &UiObject(world, "Panel", canvasObject, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, panelHeight});
        panel->AddComponent<Image>(AssetCatalog::Current().GetSprite("panel"));
        canvasObject.AddComponent<Modal>(std::move(onBack));
        created = &canvasObject;
    });
    // Fills the handle shared with the caller's answer or close function. That function treats an
    // empty handle as a dialog already closed and does nothing until this is set.
    root = created;
    return *panel;
}

}  // namespace

void ShowTerms(World& world, const TermsOfServiceDialog& dialog, std::function<void(bool accepted)> onAnswer) {
    // The handle is shared because the answer function is made before the dialog exists: it
    // captures the still empty handle, and DialogRoot fills it later. Both button listeners hold
    // copies of the function that see the same handle.
    auto root = std::make_shared<Ref<Object>>();
    const auto answer = [&world, root,
                         onAnswer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer))](bool accepted) {
        if (!*root) return;  // answered already
        world.Destroy(**root);
        // The handle is emptied before the callback runs, so a second answer, even one made from
        // inside the callback, returns at the check above and the caller hears one answer at most.
        root->Reset();
        if (*onAnswer) (*onAnswer)(accepted);
    };
    world.Build([&] {
        // The terms want an answer: back leaves them open.
        Object& panel = DialogRoot(world, kTermsDialogName, 1000, *root, nullptr);
        Label(world, panel, "Terms of Service", 64, -90, 100).bold = true;
        Label(world, panel,
              Wrap("To play, please read and accept our Terms of Service and our Privacy Policy.", kWrapColumns), 34,
              -240, 160);
        LinkButton(world, panel, "Terms of Service", dialog.termsOfServiceLink, -400);
        LinkButton(world, panel, "Privacy Policy", dialog.privacyPolicyLink, -490);
        // Each listener copies the answer function, which keeps the shared handle and callback
        // alive after ShowTerms has returned.
        TextButton(world, panel, kAcceptButtonName, "Accept", {0.5f, 0}, {0, 250}, {520, 120}, kAccept)
            .onClick.AddListener([answer] { answer(true); });
        TextButton(world, panel, kDeclineButtonName, "Decline", {0.5f, 0}, {0, 100}, {520, 100}, kDecline)
            .onClick.AddListener([answer] { answer(false); });
    });
}

void ShowDetails(World& world, const ConsentDialog& dialog, std::map<std::string, bool> switches,
                 std::function<void(const std::map<std::string, bool>&)> onClosed) {
    auto root = std::make_shared<Ref<Object>>();
    // One map shared by the switch listeners, which change it, and the close function, which
    // reports it. The caller learns of changes only through onClosed, not at each toggle.
    auto states = std::make_shared<std::map<std::string, bool>>(std::move(switches));
    // The close button and the back key both close it with the switches as they stand.
    const std::function<void()> close = [&world, root, states, onClosed = std::move(onClosed)] {
        if (!*root) return;
        world.Destroy(**root);
        root->Reset();
        if (onClosed) onClosed(*states);
    };
    world.Build([&] {
        // Title, one block per section, the links, the close button; at most the canvas's height.
        const float height = std::min(1880.0f, 450.0f + 340.0f * static_cast<float>(dialog.sections.size()) +
                                                   80.0f * static_cast<float>(dialog.privacyPolicies.size()));
        // The same close function serves as the back action here and as the listener of the Close
        // button. Its handle check makes whichever comes second do nothing.
        Object& panel = DialogRoot(world, kConsentDialogName, height, *root, close);
        Label(world, panel, "Privacy Settings", 60, -80, 90).bold = true;
        // Running offset from the panel's top, starting below the title. The first section has its
        // title at -190, its text at -320 and its button at -460; the second section starts at
        // -530.
        float y = -190;
        for (const ConsentSection& section : dialog.sections) {
            if (const auto* s = std::get_if<ConsentSwitchSection>(&section)) {
                Label(world, panel, s->title, 44, y, 60).bold = true;
                Label(world, panel, Wrap(s->text, kWrapColumns), 30, y - 130, 180);
                // Indexing the map adds a missing id as false, so a switch the caller gave no
                // state for shows OFF and is also part of what onClosed receives.
                Button& toggle = TextButton(world, panel, "Switch_" + s->id, (*states)[s->id] ? "ON" : "OFF", {0.5f, 1},
                                            {0, y - 270}, {260, 90}, kAccept);
                Text* caption = toggle.object().GetComponentInChildren<Text>();
                // The id is copied because the section belongs to the caller's dialog, which need
                // not outlive this call. The caption is held as a Ref and tested before use, while
                // the state changes either way.
                toggle.onClick.AddListener([states, id = s->id, caption = Ref<Text>(caption)] {
                    bool& on = (*states)[id];
                    on = !on;
                    if (caption) caption->text = on ? "ON" : "OFF";
                });
            } else if (const auto* b = std::get_if<ConsentButtonSection>(&section)) {
                Label(world, panel, b->title, 44, y, 60).bold = true;
                Label(world, panel, Wrap(b->text, kWrapColumns), 30, y - 130, 180);
                Button& button = TextButton(world, panel, "SectionButton", b->buttonLabel, {0.5f, 1}, {0, y - 270},
                                            {640, 90}, kDecline);
                // A section without an action still shows its button, but no listener is added.
                // Pressing the button does not by itself close the dialog.
                if (b->onClick) button.onClick.AddListener(b->onClick);
            }
            // This step matches the 340 reserved for each section in the height above, as the 80
            // below does for each link; change them together. Two sections and three links give
            // 450 + 680 + 240 = 1370, while four sections and one link give 1890 and are held to
            // 1880.
            y -= 340;
        }
        // Links continue from where the sections ended: after two sections the first is at -190 -
        // 680 = -870 and the next at -950.
        for (const PrivacyPolicyLink& link : dialog.privacyPolicies) {
            LinkButton(world, panel, link.title + " Privacy Policy", link.url, y);
            y -= 80;
        }
        TextButton(world, panel, kCloseButtonName, "Close", {0.5f, 0}, {0, 100}, {520, 110}, kAccept)
            .onClick.AddListener(close);
    });
}

}  // namespace Engine::ConsentDialogView
