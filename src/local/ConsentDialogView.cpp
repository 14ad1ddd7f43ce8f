// The consent dialogs as UI objects on their own top-most canvas; each removes itself when answered.
#include "local/ConsentDialogView.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusFirst.h"
#include "platform/ui/FontMetrics.h"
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
constexpr Color kAccept = Color::White();            // the wide button's own green, as the game's buttons show it
constexpr Color kDecline{0.62f, 0.66f, 0.7f, 1};     // the same button greyed: the lesser choice
constexpr Color kSwitchOff{0.56f, 0.58f, 0.62f, 1};  // a switch that is off: plain grey, nothing of the green
constexpr float kPanelWidth = 960;
constexpr float kContentWidth = kPanelWidth - 120;
constexpr float kMaxPanelHeight = 1880;  // the canvas's height less a margin
// A taller panel is drawn smaller, so that it stays clear of a banner strip at either edge.
constexpr float kClearOfBanners = 1920 - 2 * 168 - 40;
constexpr float kPanelTop = 84;                       // from the panel's top edge to the title, below its frame line
constexpr float kCloseArea = 250;                     // the close (or accept and decline) buttons at the bottom
constexpr float kBodySizes[] = {32, 30, 28, 26, 24};  // paragraph sizes, tried until the dialog fits

// Greedy word wrap to a width, measured with the installed font metrics: labels do not wrap by themselves.
std::string Wrap(std::string_view text, float fontSize, float width) {
    const FontMetrics& metrics = FontMetrics::Current();
    std::string out;
    std::string line;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (!line.empty() && metrics.LineWidth(longer, fontSize, false, {}) > width) {
            out += line + '\n';
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    return out + line;
}

float LinesHeight(const std::string& text, float fontSize) {
    const auto lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    return lines * FontMetrics::Current().LineHeight(fontSize, {}) + 8;
}

Object& UiObject(World& world, std::string name, Object& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = world.CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>().Place(anchor, position, size);
    return o;
}

// Texts of the dialogs shrink rather than run past their boxes (a longer translation).
Text& Label(World& world, Object& parent, std::string text, float fontSize, float y, float height, Color color = kInk) {
    Object& o = UiObject(world, "Label", parent, {0.5f, 1}, {0, y}, {kContentWidth, height});
    Text& label = o.AddComponent<Text>(std::move(text), fontSize);
    label.alignment = TextAnchor::MiddleCenter;
    label.color = color;
    label.raycastTarget = false;
    label.shrinkToFit = true;
    return label;
}

// A button's text, filling the button and leaving touches to it.
Text& Caption(World& world, Object& button, std::string label, float fontSize, Color color, bool bold = false) {
    Object& text = world.CreateObject("Text", &button);
    text.AddComponent<RectTransform>().StretchToParent();
    Text& caption = text.AddComponent<Text>(std::move(label), fontSize);
    caption.alignment = TextAnchor::MiddleCenter;
    caption.color = color;
    caption.bold = bold;
    caption.raycastTarget = false;
    caption.shrinkToFit = true;
    return caption;
}

Button& TextButton(World& world, Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                   Vec2 size, Color color) {
    Object& o = UiObject(world, std::move(name), parent, anchor, position, size);
    Image& background = o.AddComponent<Image>(AssetCatalog::Current().GetSprite("button_wide"));
    background.color = color;
    Button& button = o.AddComponent<Button>();
    Caption(world, o, std::move(label), 44, Color::White(), true);  // white bold, as on the game's buttons
    return button;
}

constexpr float kLinkHeight = 64;
constexpr float kLinkGap = 12;

Button& LinkButton(World& world, Object& parent, std::string label, std::string url, float y) {
    Object& o = UiObject(world, "Link", parent, {0.5f, 1}, {0, y}, {kContentWidth, kLinkHeight});
    o.AddComponent<Image>().color = Color::Clear();  // the touch area
    Button& button = o.AddComponent<Button>();
    Caption(world, o, std::move(label), 38, kLink);
    button.onClick.AddListener([url = std::move(url)] { Application::Current().OpenURL(url); });
    return button;
}

// A full-screen canvas that swallows touches, with a centred panel, on the modal stack with what the
// back key does to it; returns the panel.
Object& DialogRoot(World& world, const char* name, float panelHeight, Ref<Object>& root,
                   ModalStack::BackAction onBack) {
    Object* created = nullptr;
    Object* panel = nullptr;
    world.Build([&] {
        Object& canvasObject = world.CreateObject(name);
        canvasObject.AddComponent<Canvas>().sortingOrder = kDialogSortingOrder;
        if (!world.FindObjectOfType<EventSystem>()) canvasObject.AddComponent<EventSystem>();
        Object& dim = world.CreateObject("Dim", &canvasObject);
        dim.AddComponent<RectTransform>().StretchToParent();
        dim.AddComponent<Image>().color = kDim;
        panel = &UiObject(world, "Panel", canvasObject, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, panelHeight});
        panel->AddComponent<Image>(AssetCatalog::Current().GetSprite("panel"));
        canvasObject.AddComponent<Modal>(std::move(onBack));
        created = &canvasObject;
    });
    root = created;
    return *panel;
}

std::string WithTitle(std::string pattern, const std::string& title) {
    static constexpr std::string_view kSlot = "{0}";
    if (const size_t at = pattern.find(kSlot); at != std::string::npos) pattern.replace(at, kSlot.size(), title);
    return pattern;
}

// The detailed dialog, top to bottom: each part is placed under the one before, so no text runs into
// a switch or a button whatever its length; the paragraphs get smaller until the whole fits the canvas.
struct DetailsLayout {
    static constexpr float kTitleHeight = 90, kSectionTitleHeight = 60, kControlHeight = 90;
    static constexpr float kGapAfterTitle = 24, kGapAfterSectionTitle = 6, kGapAfterText = 16, kGapAfterControl = 40;
    float bodySize = kBodySizes[0];
    std::vector<std::string> texts;  // each section's paragraph, wrapped
    float height = 0;                // of the panel

    static DetailsLayout For(const ConsentDialog& dialog) {
        DetailsLayout layout;
        for (const float size : kBodySizes) {
            layout = Measure(dialog, size);
            if (layout.height <= kMaxPanelHeight) break;
        }
        return layout;
    }

    static DetailsLayout Measure(const ConsentDialog& dialog, float bodySize) {
        DetailsLayout layout;
        layout.bodySize = bodySize;
        float y = kPanelTop + kTitleHeight + kGapAfterTitle;
        for (const ConsentSection& section : dialog.sections) {
            const std::string& text = std::visit([](const auto& s) -> const std::string& { return s.text; }, section);
            layout.texts.push_back(Wrap(text, bodySize, kContentWidth));
            y += kSectionTitleHeight + kGapAfterSectionTitle + LinesHeight(layout.texts.back(), bodySize) +
                 kGapAfterText + kControlHeight + kGapAfterControl;
        }
        y += static_cast<float>(dialog.privacyPolicies.size()) * (kLinkHeight + kLinkGap);
        layout.height = y + kCloseArea;
        return layout;
    }
};

}  // namespace

void ShowTerms(World& world, const TermsOfServiceDialog& dialog, std::function<void(bool accepted)> onAnswer) {
    auto root = std::make_shared<Ref<Object>>();
    const auto answer = [&world, root,
                         onAnswer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer))](bool accepted) {
        if (!*root) return;  // answered already
        world.Destroy(**root);
        root->Reset();
        if (*onAnswer) (*onAnswer)(accepted);
    };
    world.Build([&] {
        const std::string text = Wrap(dialog.text, 34, kContentWidth);
        const float textHeight = LinesHeight(text, 34);
        constexpr float kButtons = 420;  // Accept and Decline with their margins
        const float height = kPanelTop + 100 + 30 + textHeight + 40 + 2 * (kLinkHeight + kLinkGap) + kButtons;
        // The terms want an answer: back leaves them open.
        Object& panel = DialogRoot(world, kTermsDialogName, height, *root, nullptr);
        float y = -kPanelTop;
        Label(world, panel, dialog.title, 64, y, 100).bold = true;
        y -= 100 + 30;
        Label(world, panel, text, 34, y, textHeight);
        y -= textHeight + 40;
        LinkButton(world, panel, dialog.termsLabel, dialog.termsOfServiceLink, y);
        y -= kLinkHeight + kLinkGap;
        LinkButton(world, panel, dialog.privacyLabel, dialog.privacyPolicyLink, y);
        Button& accept =
            TextButton(world, panel, kAcceptButtonName, dialog.acceptLabel, {0.5f, 0}, {0, 250}, {520, 120}, kAccept);
        accept.onClick.AddListener([answer] { answer(true); });
        accept.object().AddComponent<FocusFirst>();  // Enter accepts, rather than opening a link
        TextButton(world, panel, kDeclineButtonName, dialog.declineLabel, {0.5f, 0}, {0, 100}, {520, 100}, kDecline)
            .onClick.AddListener([answer] { answer(false); });
    });
}

void ShowDetails(World& world, const ConsentDialog& dialog, std::map<std::string, bool> switches,
                 std::function<void(const std::map<std::string, bool>&)> onClosed) {
    auto root = std::make_shared<Ref<Object>>();
    auto states = std::make_shared<std::map<std::string, bool>>(std::move(switches));
    // The close button and the back key both close it with the switches as they stand.
    const std::function<void()> close = [&world, root, states, onClosed = std::move(onClosed)] {
        if (!*root) return;
        world.Destroy(**root);
        root->Reset();
        if (onClosed) onClosed(*states);
    };
    world.Build([&] {
        using L = DetailsLayout;
        const DetailsLayout layout = DetailsLayout::For(dialog);
        Object& panel = DialogRoot(world, kConsentDialogName, layout.height, *root, close);
        if (layout.height > kClearOfBanners) {
            const float scale = kClearOfBanners / layout.height;
            panel.localScale = {scale, scale, 1};
        }
        float y = -kPanelTop;
        Label(world, panel, dialog.title, 60, y, L::kTitleHeight).bold = true;
        y -= L::kTitleHeight + L::kGapAfterTitle;
        for (size_t i = 0; i < dialog.sections.size(); ++i) {
            const ConsentSection& section = dialog.sections[i];
            const std::string& title = std::visit([](const auto& s) -> const std::string& { return s.title; }, section);
            Label(world, panel, title, 44, y, L::kSectionTitleHeight).bold = true;
            y -= L::kSectionTitleHeight + L::kGapAfterSectionTitle;
            const float textHeight = LinesHeight(layout.texts[i], layout.bodySize);
            Label(world, panel, layout.texts[i], layout.bodySize, y, textHeight);
            y -= textHeight + L::kGapAfterText;
            if (const auto* s = std::get_if<ConsentSwitchSection>(&section)) {
                const bool on = (*states)[s->id];
                Button& toggle = TextButton(world, panel, "Switch_" + s->id, on ? dialog.onLabel : dialog.offLabel,
                                            {0.5f, 1}, {0, y}, {260, L::kControlHeight}, kAccept);
                Text* caption = toggle.object().GetComponentInChildren<Text>();
                Image* face = toggle.object().GetComponent<Image>();
                // On: the green button; off: a plain grey face (a tint of the green picture stays green).
                const auto show = [sprite = face->sprite](Image& image, bool value) {
                    image.sprite = value ? sprite : Sprite();
                    image.color = value ? kAccept : kSwitchOff;
                };
                show(*face, on);
                toggle.onClick.AddListener([states, id = s->id, caption = Ref<Text>(caption), face = Ref<Image>(face),
                                            onLabel = dialog.onLabel, offLabel = dialog.offLabel, show] {
                    bool& value = (*states)[id];
                    value = !value;
                    if (caption) caption->text = value ? onLabel : offLabel;
                    if (face) show(*face, value);
                });
            } else if (const auto* b = std::get_if<ConsentButtonSection>(&section)) {
                Button& button = TextButton(world, panel, "SectionButton", b->buttonLabel, {0.5f, 1}, {0, y},
                                            {kContentWidth - 40, L::kControlHeight}, kDecline);
                if (b->onClick) button.onClick.AddListener(b->onClick);
            }
            y -= L::kControlHeight + L::kGapAfterControl;
        }
        for (const PrivacyPolicyLink& link : dialog.privacyPolicies) {
            LinkButton(world, panel, WithTitle(dialog.privacyPolicyLabel, link.title), link.url, y);
            y -= kLinkHeight + kLinkGap;
        }
        TextButton(world, panel, kCloseButtonName, dialog.closeLabel, {0.5f, 0}, {0, 100}, {520, 110}, kAccept)
            .onClick.AddListener(close);
    });
}

}  // namespace Engine::ConsentDialogView
