// Dummy banner and notch boxes: the rectangle rules and their drawing as UI boxes.
#include "ads/tools/DrawDummyBanner.h"

#include <cmath>

#include "ads/AdvertisementManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Turns rectangles given as fractions of the screen into pixels and mirrors them as labelled UI
// boxes. InitBannerDummy computes the rectangles, Boxes selects the ones to show from the ad
// manager's banner position and the aspect ratio, and SyncBoxes matches the canvas's children to
// that list by index. Start creates the canvas, and until then SyncBoxes has nothing to draw on
// and returns.
constexpr int kCanvasSortingOrder = 1400;  // above the scene, below the real banner and ads
constexpr float kPhoneBottomOffset = 855.0f / 1024;
constexpr Engine::Color kBoxColor{0.9f, 0.2f, 0.6f, 0.55f};

PixelRect Scaled(const PixelRect& fraction, float w, float h) {
    return {fraction.x * w, fraction.y * h, fraction.width * w, fraction.height * h};
}

}  // namespace

Engine::Vec2 DrawDummyBanner::GetMainGameViewSize() {
    // The fallback lets the sizes be computed with no world; FontSize then gives 1920 / 40 = 48.
    return Engine::World::HasCurrent() ? Engine::World::Current().screenSize : Engine::Vec2{1080, 1920};
}

int DrawDummyBanner::FontSize() { return static_cast<int>(GetMainGameViewSize().y / 40); }

void DrawDummyBanner::InitBannerDummy(float aspectRatio) {
    const Engine::Vec2 screen = GetMainGameViewSize();
    const float w = screen.x;
    const float h = screen.y;
    oldAspectRatio = aspectRatio;
    // Width over height: 768 by 1024 gives exactly 0.75 and counts as a tablet, 1080 by 1920 gives
    // 0.5625 and counts as a phone.
    const bool tablet = aspectRatio >= 0.75f;
    device = tablet ? "Tablet" : "Phone";
    const PixelRect& reference = tablet ? ipadPosRectPortrait : iphoneXPosRectPortrait;
    topBannerRect = Scaled(reference, w, h);
    bottomBannerRect = topBannerRect;
    // The tablet box sits flush with the bottom: on a height of 1024 it starts at 1024 - 90 = 934.
    // The phone box starts at 62 + 855 = 917 and ends at 979, leaving 45 free below it.
    bottomBannerRect.y = tablet ? h - reference.height * h : reference.height * h + h * kPhoneBottomOffset;
    notchRect = Scaled(iphoneXNotchPosRectPortrait, w, h);
}

std::vector<DrawDummyBanner::Box> DrawDummyBanner::Boxes() const {
    std::vector<Box> boxes;
    const AdvertisementManager* manager = AdvertisementManager::Instance();
    // A manager decides which single edge is marked; with none, both are.
    if (manager) {
        if (manager->bannerPosition() == BannerPosition::top)
            boxes.push_back({topBannerRect, "Dummy Top Banner " + device});
        else
            boxes.push_back({bottomBannerRect, "Dummy Bottom Banner " + device});
    } else {
        boxes.push_back({topBannerRect, "Dummy Top Banner " + device});
        boxes.push_back({bottomBannerRect, "Dummy Bottom Banner " + device});
    }
    // Only screens taller than 9:16 get a notch: 1080 by 1920 is exactly 0.5625 and has none, 1080
    // by 2340 is about 0.46 and has one.
    if (oldAspectRatio < 0.5625f) boxes.push_back({notchRect, "NOTCH"});
    return boxes;
}

void DrawDummyBanner::Start() {
    const Engine::Vec2 screen = GetMainGameViewSize();
    InitBannerDummy(screen.x / screen.y);
    Engine::Object& canvas = world().CreateObject("DummyBannerCanvas", &object());
    canvas.AddComponent<Engine::Canvas>().sortingOrder = kCanvasSortingOrder;
    _canvas = canvas;
}

void DrawDummyBanner::Update() {
    const Engine::Vec2 screen = GetMainGameViewSize();
    const float aspect = screen.x / screen.y;
    if (aspect != oldAspectRatio) InitBannerDummy(aspect);
}

void DrawDummyBanner::LateUpdate() { SyncBoxes(); }

void DrawDummyBanner::SyncBoxes() {
    Engine::Object* canvas = _canvas.get();
    if (!canvas) return;
    const std::vector<Box> boxes = Boxes();
    const Engine::Vec2 screen = GetMainGameViewSize();
    const float scale = canvas->GetComponent<Engine::Canvas>()->scaleFactor();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Box i is child i of the canvas, made the first time it is needed and reused afterwards.
        // Other children on this canvas would break that match.
        if (canvas->children().size() <= i) {
            Engine::Object& box = world().CreateObject("DummyBox", canvas);
            box.AddComponent<Engine::RectTransform>();
            box.AddComponent<Engine::Image>().color = kBoxColor;
            Engine::Object& label = world().CreateObject("Label", &box);
            label.AddComponent<Engine::RectTransform>().StretchToParent();
            auto& text = label.AddComponent<Engine::Text>("", 14.0f);
            text.alignment = Engine::TextAnchor::MiddleCenter;
            text.raycastTarget = false;
        }
        Engine::Object& box = *canvas->children()[i];
        box.SetActive(true);
        const PixelRect& r = boxes[i].rect;
        auto* rect = box.GetComponent<Engine::RectTransform>();
        // Rectangles measure y down from the top, anchors measure it up from the bottom. On a
        // height of 1000, y 0 with height 100 gives anchors 0.9 to 1. With no size or offset
        // added, the box fills its anchors exactly, whatever the canvas scale.
        rect->anchorMin = {r.x / screen.x, 1 - (r.y + r.height) / screen.y};
        rect->anchorMax = {(r.x + r.width) / screen.x, 1 - r.y / screen.y};
        rect->sizeDelta = {0, 0};
        rect->anchoredPosition = {0, 0};
        Engine::Text* text = box.children().front()->GetComponent<Engine::Text>();
        text->text = boxes[i].label;
        // FontSize is in screen pixels, so the canvas scale is divided out: 48 at scale 2 becomes
        // 24. A scale of 0 is replaced by 1 to avoid dividing by it.
        text->fontSize = static_cast<float>(FontSize()) / (scale > 0 ? scale : 1);
    }
    // Surplus boxes are hidden, not destroyed, ready for when the list grows again.
    for (size_t i = boxes.size(); i < canvas->children().size(); ++i) canvas->children()[i]->SetActive(false);
}

}  // namespace Korvo
