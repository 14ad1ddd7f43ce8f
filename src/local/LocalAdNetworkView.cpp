// House-ad panel and banner strip as UI objects on their own top-most canvases.
#include "local/LocalAdNetworkView.h"

#include <utility>

#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusFirst.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Engine::LocalAdNetworkView {
namespace {

constexpr int kPanelSortingOrder = 2000;   // above the consent dialogs and every scene canvas
constexpr int kBannerSortingOrder = 1500;  // above the scene, below full-screen ads
constexpr char kCountdownName[] = "Countdown";
constexpr char kStripName[] = "Strip";
// Where the pictures paint their buttons (tools/assets/HouseAdPictures.cpp draws them; keep in step):
// the interstitial's "PLAY FREE" centred at 87 % of its height, 400x92 of its 640x960, shown here at
// 960x1440; the banner's "GET" centred 110 px from the strip's right end, 160x76 (its right edge 30 px in).
constexpr Vec2 kPanelPictureSize{960, 1440};
constexpr Vec2 kPlayFreeCentre{0, kPanelPictureSize.y*(0.5f - 0.87f)};
constexpr Vec2 kPlayFreeSize{600, 138};
constexpr Vec2 kGetRightEdge{-30, 0};
constexpr Vec2 kGetSize{160, 76};
constexpr float kCaptionWidth = 600;  // of the 1080 reference: 30 px short of the close mark

constexpr Color kHeadlineYellow{1, 0.878f, 0.4f, 1};

// A touch area (no picture of its own) over a button painted on an ad's picture.
Object& AdButton(World& world, Object& parent, Vec2 anchor, Vec2 position, Vec2 size, std::function<void()> action) {
    Object& area = world.CreateObject(kAdButtonName, &parent);
    area.AddComponent<RectTransform>().Place(anchor, position, size);
    area.AddComponent<Image>().color = Color::Clear();
    area.AddComponent<Button>().onClick.AddListener(std::move(action));
    return area;
}

std::string Words(const TextLookup& texts, std::string_view key, std::string_view english) {
    return texts ? texts(key, english) : std::string(english);
}

Object& UiObject(World& world, const char* name, Object& parent) {
    Object& o = world.CreateObject(name, &parent);
    o.AddComponent<RectTransform>();
    return o;
}

Text& Label(World& world, const char* name, Object& parent, std::string text, float size, Vec2 anchor, Vec2 position,
            Vec2 box) {
    Object& o = UiObject(world, name, parent);
    o.GetComponent<RectTransform>()->Place(anchor, position, box);
    Text& label = o.AddComponent<Text>(std::move(text), size);
    label.alignment = TextAnchor::MiddleCenter;
    label.color = Color::White();
    label.raycastTarget = false;
    return label;
}

// A word on a picture: bold, shrunk to its box where a translation is longer.
Text& PictureWords(World& world, Object& picture, std::string text, float size, Vec2 position, Vec2 box,
                   Color color = Color::White()) {
    Text& label = Label(world, "Words", picture, std::move(text), size, {0.5f, 0.5f}, position, box);
    label.bold = true;
    label.shrinkToFit = true;
    label.color = color;
    return label;
}

// The words of the two full-screen pictures, where their artwork leaves room (picture pixels times 1.5).
void PanelWords(World& world, Object& art, bool rewarded, const TextLookup& texts) {
    if (rewarded) {
        PictureWords(world, art, Words(texts, "ad.reward", "REWARD"), 96, {0, 525}, {900, 130}, kHeadlineYellow);
        PictureWords(world, art, Words(texts, "ad.watchToWin", "Watch and win coins"), 45, {0, -547}, {900, 80});
        return;
    }
    PictureWords(world, art, Words(texts, "ad.brand", "TILELOOP"), 90, {0, 525}, {900, 120}, kHeadlineYellow);
    PictureWords(world, art, Words(texts, "ad.pack", "PUZZLE PACK 2"), 56, {0, 382}, {900, 90});
    PictureWords(world, art, Words(texts, "ad.newStages", "100 new stages"), 50, {0, -374}, {900, 80});
}

}  // namespace

Ref<Object> ShowPanel(World& world, const std::string& picture, const std::string& caption,
                      std::function<void()> onClose, std::function<void()> onAdButton, const TextLookup& texts) {
    Object* root = nullptr;
    world.Build([&] {
        Object& canvasObject = world.CreateObject(kPanelName);
        canvasObject.AddComponent<Canvas>().sortingOrder = kPanelSortingOrder;
        if (!world.FindObjectOfType<EventSystem>()) canvasObject.AddComponent<EventSystem>();
        world.KeepAcrossScenes(canvasObject);

        Object& dim = UiObject(world, "Backdrop", canvasObject);
        dim.GetComponent<RectTransform>()->StretchToParent();
        dim.AddComponent<Image>().color = Color{0.04f, 0.05f, 0.09f, 1};  // takes every touch behind the ad

        Object& art = UiObject(world, "Picture", canvasObject);
        art.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, kPanelPictureSize);
        Image& image = art.AddComponent<Image>(AssetCatalog::Current().GetSprite(picture));
        image.preserveAspect = true;
        image.raycastTarget = false;
        PanelWords(world, art, picture == "housead_rewarded", texts);
        if (onAdButton) {
            Object& button = AdButton(world, art, {0.5f, 0.5f}, kPlayFreeCentre, kPlayFreeSize, std::move(onAdButton));
            PictureWords(world, button, Words(texts, "ad.playFree", "PLAY FREE"), 54, {0, 0}, {540, 110});
        }

        // Centred and clear of the close mark (its left edge 210 px in from the right) in every language;
        // a longer caption shrinks.
        Label(world, "Caption", canvasObject, caption, 44, {0.5f, 1}, {0, -110}, {kCaptionWidth, 80}).shrinkToFit =
            true;
        Label(world, kCountdownName, canvasObject, "", 40, {0.5f, 0}, {0, 110}, {800, 80});

        Object& close = UiObject(world, kCloseButtonName, canvasObject);
        close.GetComponent<RectTransform>()->Place({1, 1}, {-90, -110}, {120, 120});
        close.AddComponent<Image>(AssetCatalog::Current().GetSprite("icon_close"));
        close.AddComponent<Button>().onClick.AddListener(onClose);
        close.AddComponent<FocusFirst>();  // once it shows, Enter closes the ad
        close.SetActive(false);
        // Enter never clicks the ad itself: its own button takes a key only after an arrow moved there.
        canvasObject.AddComponent<FocusStartsOnNothing>();
        // On the modal stack, so nothing reaches the game under the ad; back closes it only where the
        // close button shows, as a network's own full-screen ad allows.
        canvasObject.AddComponent<Modal>([closeButton = Ref<Object>(&close), onClose = std::move(onClose)] {
            if (const Object* button = closeButton.get(); button && button->activeSelf()) onClose();
        });
        root = &canvasObject;
    });
    return Ref<Object>(root);
}

void SetCountdown(Object& panel, const std::string& text, bool closable) {
    if (Object* countdown = panel.FindChild(kCountdownName)) {
        Text& label = *countdown->GetComponent<Text>();
        if (label.text != text) label.text = text;
    }
    if (Object* close = panel.FindChild(kCloseButtonName))
        if (close->activeSelf() != closable) close->SetActive(closable);
}

Ref<Object> ShowBanner(World& world, AdBannerPosition position, std::function<void()> onAdButton,
                       const TextLookup& texts) {
    Object* root = nullptr;
    world.Build([&] {
        Object& canvasObject = world.CreateObject(kBannerName);
        canvasObject.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;
        world.KeepAcrossScenes(canvasObject);
        Object& strip = UiObject(world, kStripName, canvasObject);
        const bool top = position == AdBannerPosition::Top;
        strip.GetComponent<RectTransform>()->Place({0.5f, top ? 1.0f : 0.0f}, {0, 0}, kBannerSize);
        strip.AddComponent<Image>(AssetCatalog::Current().GetSprite("housead_banner"));
        if (!world.FindObjectOfType<EventSystem>()) canvasObject.AddComponent<EventSystem>();
        // Between the tiles painted at its left end and the GET button at its right.
        PictureWords(world, strip, Words(texts, "ad.bannerText", "Puzzle Pack 2 - out now"), 30, {60, 0}, {520, 60});
        Object& get = AdButton(world, strip, {1, 0.5f}, kGetRightEdge, kGetSize, std::move(onAdButton));
        PictureWords(world, get, Words(texts, "ad.get", "GET"), 34, {0, 0}, {140, 60});
        Text& tag = Label(world, "Tag", strip, Words(texts, "ad.tag", "AD"), 22, {1, 1}, {-20, -8}, {60, 30});
        tag.color = Color::White().WithAlpha(0.7f);
        tag.shrinkToFit = true;
        root = &canvasObject;
    });
    return Ref<Object>(root);
}

float BannerHeight(const Object& banner) {
    const Object* strip = banner.FindChild(kStripName);
    const RectTransform* rect = strip ? strip->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->screenRect().height : 0;
}

}  // namespace Engine::LocalAdNetworkView
