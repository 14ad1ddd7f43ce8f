// Layout check over the objects active on the current frame.
#include "support/LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/World.h"

namespace Testing {
namespace {

constexpr float kSlack = 1.5f;  // logical pixels of rounding allowed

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
};

DrawnText Measure(const Engine::Text& text, const Engine::RectTransform& rect) {
    const Engine::Rect canvasBox = rect.canvasRect();
    const Engine::Rect box = rect.screenRect();
    const float scale = canvasBox.width > 0 ? box.width / canvasBox.width : 1;
    const float size = text.drawnFontSize(canvasBox.width);
    const float ratio = text.fontSize > 0 ? size / text.fontSize : 1;
    const float width = text.preferredWidth() * ratio * scale;
    const auto lines = static_cast<float>(1 + std::count(text.text.begin(), text.text.end(), '\n'));
    const float height = lines * Engine::FontMetrics::Current().LineHeight(size) * scale;
    const auto anchor = static_cast<int>(text.alignment);  // UpperLeft .. LowerRight, rows of three
    const int column = anchor % 3, row = anchor / 3;
    const float x = column == 0 ? box.x : column == 1 ? box.center().x - width / 2 : box.x + box.width - width;
    const float y = row == 0 ? box.y + box.height - height : row == 1 ? box.center().y - height / 2 : box.y;
    return {&text, box, {x, y, width, height}};
}

}  // namespace

std::vector<std::string> CheckLayout(Engine::World& world, std::optional<Engine::Rect> banner) {
    std::vector<std::string> problems;
    const Engine::Rect screen{0, 0, world.screenSize.x, world.screenSize.y};

    std::vector<DrawnText> texts;
    std::vector<const Engine::Button*> buttons;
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
        const Engine::Graphic* hit = Engine::EventSystem::RaycastUI(world, rect->screenRect().center());
        if (hit && IsWithin(hit->object(), object)) buttons.push_back(button);
    }

    for (const DrawnText& t : texts) {
        const Engine::Object& object = t.text->object();
        const std::string name = PathOf(object) + " " + Quote(t.text->text);
        if (t.ink.width > t.box.width + kSlack || t.ink.height > t.box.height + kSlack)
            problems.push_back(name + " runs past its box (" + std::to_string(static_cast<int>(t.ink.width)) + "x" +
                               std::to_string(static_cast<int>(t.ink.height)) + " in " +
                               std::to_string(static_cast<int>(t.box.width)) + "x" +
                               std::to_string(static_cast<int>(t.box.height)) + ")");
        // Past the panel or button drawn behind it.
        for (const Engine::Object* p = object.parent(); p; p = p->parent()) {
            const auto* image = p->GetComponent<Engine::Image>();
            const auto* rect = p->GetComponent<Engine::RectTransform>();
            if (!image || !rect || !Visible(*image)) continue;
            if (!Inside(t.ink, rect->screenRect())) problems.push_back(name + " runs past " + PathOf(*p));
        }
        if (!Inside(t.ink, screen)) problems.push_back(name + " runs off the screen");
        // Under a control it is not part of.
        for (const Engine::Button* button : buttons) {
            if (IsWithin(object, button->object())) continue;
            const Engine::Rect area = button->object().GetComponent<Engine::RectTransform>()->screenRect();
            if (Overlap(t.ink, area) > 0 && !IsWithin(button->object(), object))
                problems.push_back(name + " lies under " + PathOf(button->object()));
        }
    }

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Engine::Object& a = buttons[i]->object();
        const Engine::Rect ra = a.GetComponent<Engine::RectTransform>()->screenRect();
        if (!Inside(ra, screen)) problems.push_back(PathOf(a) + " is not wholly on the screen");
        if (banner && Overlap(ra, *banner) > 0) problems.push_back(PathOf(a) + " sits under the banner strip");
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
