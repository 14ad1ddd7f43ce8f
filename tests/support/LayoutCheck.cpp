// Layout check over the objects active on the current frame.
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Testing {
namespace {

constexpr float kSlack = 1.5f;        // logical pixels of rounding allowed
constexpr int kBannerSorting = 1500;  // the banner strip's canvas: what draws above it is not under it

std::string PathOf(const Engine::Object& object) {
    std::string path = object.name();
    for (const Engine::Object* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool IsWithin(const Engine::Object& object, const Engine::Object& ancestor) {
    for (const Engine::Object* p = &object; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool Visible(const Engine::Graphic& graphic) {
    return graphic.enabled() && graphic.object().activeInHierarchy() &&
           graphic.color.a * Engine::CanvasGroup::EffectiveAlpha(graphic.object()) > 0.01f;
}

float Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack ? w * h : 0;
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

Engine::Rect Intersection(const Engine::Rect& a, const Engine::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::min(a.x + a.width, b.x + b.width) - x, std::min(a.y + a.height, b.y + b.height) - y};
}

bool FullScreen(const Engine::Rect& r, const Engine::Rect& screen) {
    return r.width * r.height >= 0.9f * screen.width * screen.height;
}

// The layer an object belongs to: its nearest ancestor that is a canvas or holds a full-screen backdrop
// (a popup's dim layer, a dialog's). Texts and controls of different layers never lie on one another.
const Engine::Object* LayerOf(const Engine::Object& object, const Engine::Rect& screen) {
    for (const Engine::Object* p = object.parent(); p; p = p->parent()) {
        if (p->GetComponent<Engine::Canvas>()) return p;
        for (const Engine::Object* child : p->children()) {
            const auto* image = child->GetComponent<Engine::Image>();
            const auto* rect = child->GetComponent<Engine::RectTransform>();
            if (image && rect && child->activeSelf() && image->enabled() && FullScreen(rect->screenRect(), screen))
                return p;
        }
    }
    return nullptr;
}

// The sorting order of the root canvas the object draws on.
int SortingOf(const Engine::Object& object) {
    int order = 0;
    for (const Engine::Object* p = &object; p; p = p->parent())
        if (const auto* canvas = p->GetComponent<Engine::Canvas>()) order = canvas->sortingOrder;
    return order;
}

std::string Quote(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return "\"" + (line.size() > 40 ? line.substr(0, 40) + "..." : line) + "\"";
}

// Where the glyphs of a label land, in logical screen pixels: the widest line and all lines at the size the
// label is drawn at, placed in its rect by its alignment.
struct DrawnText {
    const Engine::Text* text;
    Engine::Rect box;
    Engine::Rect ink;
    float leading;  // the part of a line's height above and below the glyphs, allowed past the box
};

DrawnText Measure(const Engine::Text& text, const Engine::RectTransform& rect) {
    const Engine::Rect canvasBox = rect.canvasRect();
    const Engine::Rect box = rect.screenRect();
    const float scale = canvasBox.width > 0 ? box.width / canvasBox.width : 1;
    const float size = text.drawnFontSize(canvasBox.width);
    const float ratio = text.fontSize > 0 ? size / text.fontSize : 1;
    const float width = text.preferredWidth() * ratio * scale;
    const auto lines = static_cast<float>(1 + std::count(text.text.begin(), text.text.end(), '\n'));
    const float height = lines * Engine::FontMetrics::Current().LineHeight(size, text.font) * scale;
    const auto anchor = static_cast<int>(text.alignment);  // UpperLeft .. LowerRight, rows of three
    const int column = anchor % 3, row = anchor / 3;
    const float x = column == 0 ? box.x : column == 1 ? box.center().x - width / 2 : box.x + box.width - width;
    const float y = row == 0 ? box.y + box.height - height : row == 1 ? box.center().y - height / 2 : box.y;
    const float leading = 0.15f * Engine::FontMetrics::Current().LineHeight(size, text.font) * scale;
    return {&text, box, {x, y, width, height}, leading};
}

}  // namespace

std::vector<std::string> CheckLayout(Engine::World& world, std::optional<Engine::Rect> banner, TouchRules touch) {
    std::vector<std::string> problems;
    const Engine::Rect screen{0, 0, world.screenSize.x, world.screenSize.y};

    std::vector<DrawnText> texts;
    std::vector<const Engine::Button*> buttons;
    std::vector<const Engine::Button*> covered;  // drawn, but under something that takes the touch
    for (const auto& owned : world.objects()) {
        const Engine::Object& object = *owned;
        if (!object.activeInHierarchy() || object.destroyPending()) continue;
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        if (const auto* text = object.GetComponent<Engine::Text>(); text && Visible(*text) && !text->text.empty())
            texts.push_back(Measure(*text, *rect));
        const auto* button = object.GetComponent<Engine::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) continue;
        // Reachable: a touch at its centre lands on it (nothing, a popup's backdrop say, lies over it).
        // A full-screen catch-all (tap anywhere to close) is a backdrop, not a control beside others.
        if (FullScreen(rect->screenRect(), screen)) continue;
        const Engine::Graphic* hit = Engine::EventSystem::RaycastUI(world, rect->screenRect().center());
        if (hit && IsWithin(hit->object(), object))
            buttons.push_back(button);
        else if (const auto* face = object.GetComponent<Engine::Graphic>(); face && Visible(*face))
            covered.push_back(button);
    }
    // A control on a panel hides what lies under it; one straight on a see-through backdrop shows the
    // screen's own controls through it, and the two read as one jumble. Hidden: some opaque picture other
    // than the covered control's own lies at that point: a panel, or a full-screen backdrop as solid as a
    // panel on a canvas above the covered control's (a full-screen ad's).
    std::vector<std::pair<const Engine::Object*, Engine::Rect>> opaque, opaqueBackdrops;
    for (const auto& owned : world.objects()) {
        const auto* image = owned->GetComponent<Engine::Image>();
        const auto* rect = owned->GetComponent<Engine::RectTransform>();
        if (!image || !rect || !Visible(*image) || image->color.a < 0.9f) continue;
        const Engine::Rect r = rect->screenRect();
        (r.width * r.height < 0.9f * screen.width * screen.height ? opaque : opaqueBackdrops)
            .emplace_back(owned.get(), r);
    }
    const auto hiddenAt = [&](Engine::Vec2 point, const Engine::Object& over, const Engine::Object& under) {
        for (const auto& [object, rect] : opaque)
            if (rect.Contains(point) && !IsWithin(*object, under) && !IsWithin(*object, over)) return true;
        for (const auto& [object, rect] : opaqueBackdrops)
            if (rect.Contains(point) && SortingOf(*object) > SortingOf(under)) return true;
        return false;
    };

    for (const DrawnText& t : texts) {
        const Engine::Object& object = t.text->object();
        const std::string name = PathOf(object) + " " + Quote(t.text->text);
        if (t.ink.width > t.box.width + kSlack || t.ink.height > t.box.height + t.leading + kSlack)
            problems.push_back(name + " runs past its box (" + std::to_string(static_cast<int>(t.ink.width)) + "x" +
                               std::to_string(static_cast<int>(t.ink.height)) + " in " +
                               std::to_string(static_cast<int>(t.box.width)) + "x" +
                               std::to_string(static_cast<int>(t.box.height)) + ")");
        // Past the panel or button drawn behind it (the nearest picture above it).
        for (const Engine::Object* p = object.parent(); p; p = p->parent()) {
            const auto* image = p->GetComponent<Engine::Image>();
            const auto* rect = p->GetComponent<Engine::RectTransform>();
            if (!image || !rect || !Visible(*image)) continue;
            if (!Inside(t.ink, rect->screenRect())) problems.push_back(name + " runs past " + PathOf(*p));
            break;
        }
        if (!Inside(t.ink, screen)) problems.push_back(name + " runs off the screen");
        // Under a control it is not part of: the control is drawn over it (a touch there reaches the
        // control) and nothing else covers the text (a popup's backdrop over a screen's labels).
        const Engine::Object* layer = LayerOf(object, screen);
        for (const Engine::Button* button : buttons) {
            const Engine::Object& control = button->object();
            if (IsWithin(object, control) || IsWithin(control, object) || LayerOf(control, screen) != layer) continue;
            const Engine::Rect area = control.GetComponent<Engine::RectTransform>()->screenRect();
            if (Overlap(t.ink, area) > 0) problems.push_back(name + " lies under " + PathOf(control));
        }
    }

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Engine::Object& a = buttons[i]->object();
        const Engine::Rect ra = a.GetComponent<Engine::RectTransform>()->screenRect();
        if (!Inside(ra, screen)) problems.push_back(PathOf(a) + " is not wholly on the screen");
        // A button on another's face (the sound switch's icon) shares that face's target.
        const bool onFace = a.parent() && [&] {
            for (const Engine::Object* p = a.parent(); p; p = p->parent())
                if (p->GetComponent<Engine::Button>()) return true;
            return false;
        }();
        if (!onFace && std::min(ra.width, ra.height) + kSlack < touch.minTarget)
            problems.push_back(PathOf(a) + " is too small to touch (" + std::to_string(std::lround(ra.width)) + "x" +
                               std::to_string(std::lround(ra.height)) + ")");
        if (banner && Overlap(ra, *banner) > 0 && SortingOf(a) < kBannerSorting)
            problems.push_back(PathOf(a) + " sits under the banner strip");
        for (const Engine::Button* under : covered) {
            const Engine::Rect ru = under->object().GetComponent<Engine::RectTransform>()->screenRect();
            if (Overlap(ra, ru) > 0 && !hiddenAt(Intersection(ra, ru).center(), a, under->object()))
                problems.push_back(PathOf(a) + " is drawn over " + PathOf(under->object()) +
                                   " through a see-through backdrop");
        }
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const Engine::Object& b = buttons[j]->object();
            if (IsWithin(a, b) || IsWithin(b, a)) continue;  // a button inside another (an icon's own touch)
            if (Overlap(ra, b.GetComponent<Engine::RectTransform>()->screenRect()) > 0)
                problems.push_back(PathOf(a) + " overlaps " + PathOf(b));
        }
    }
    return problems;
}

}  // namespace Testing
