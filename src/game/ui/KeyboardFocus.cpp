// Keyboard focus ring over the top layer's buttons.
#include "game/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "game/ui/FocusOrder.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusFirst.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace Game {
namespace {

// A two-tone frame, dark outside and bright inside, that reads on light panels and dark screens alike.
constexpr float kRingOuter = 12;  // canvas pixels
constexpr float kRingInner = 7;
constexpr Engine::Color kRingDark{0.05f, 0.05f, 0.1f, 1};
constexpr Engine::Color kRingBright{1, 0.82f, 0.1f, 1};

// The walk starts at `object` itself, so an object counts as within itself. CollectButtons relies
// on that when the raycast hits the button's own graphic and not one of its children.
bool IsWithin(const Engine::Object& object, const Engine::Object& ancestor) {
    for (const Engine::Object* p = &object; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// Starts at the parent, unlike IsWithin, so a button is not ruled out by its own Button component.
bool WithinAnotherButton(const Engine::Object& object) {
    for (const Engine::Object* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<Engine::Button>()) return true;
    return false;
}

void PlaceBar(Engine::Object& bar, Engine::Rect rect) {
    bar.GetComponent<Engine::RectTransform>()->Place({0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
}

// The eight bars of the frame around `r` (canvas pixels): four dark ones outside, four bright inside them.
void PlaceFrame(const std::vector<Engine::Object*>& bars, Engine::Rect r) {
    // Lays four bars of width `w` along the inside edges of `o`: top, bottom, left, right. They
    // take the slots `first` to `first + 3`, and y grows upwards, so the top bar is the one at
    // `o.y + o.height - w`.
    const auto frame = [&](std::size_t first, Engine::Rect o, float w) {
        PlaceBar(*bars[first], {o.x, o.y + o.height - w, o.width, w});
        PlaceBar(*bars[first + 1], {o.x, o.y, o.width, w});
        PlaceBar(*bars[first + 2], {o.x, o.y, w, o.height});
        PlaceBar(*bars[first + 3], {o.x + o.width - w, o.y, w, o.height});
    };
    const Engine::Rect outer{r.x - kRingOuter, r.y - kRingOuter, r.width + 2 * kRingOuter, r.height + 2 * kRingOuter};
    frame(0, outer, kRingOuter);
    // The bright bars are centred on the button's edge, half of their width to each side, and
    // cover part of the dark ones. For a button at 100,100 of 200 x 80, the dark frame is 88,88 of
    // 224 x 104, and the bright one 96.5,96.5 of 207 x 87.
    frame(4,
          {outer.x + kRingOuter - kRingInner / 2, outer.y + kRingOuter - kRingInner / 2,
           outer.width - 2 * kRingOuter + kRingInner, outer.height - 2 * kRingOuter + kRingInner},
          kRingInner);
}

// The marked button (Engine::FocusFirst), else nothing on a layer that asks for that, else the top-left one
// (rows by centre, top down, then left to right).
Engine::Button* FirstOf(const std::vector<Engine::Button*>& buttons, const Engine::Object& layer) {
    for (Engine::Button* button : buttons)
        if (const auto* marked = button->object().GetComponent<Engine::FocusFirst>(); marked && marked->enabled())
            return button;
    // Comes after the search for a marked button, so an enabled mark wins even on a layer that
    // starts on nothing.
    if (layer.GetComponent<Engine::FocusStartsOnNothing>()) return nullptr;
    Engine::Button* first = nullptr;
    Engine::Vec2 firstAt;
    for (Engine::Button* button : buttons) {
        const Engine::Vec2 at = button->object().GetComponent<Engine::RectTransform>()->screenRect().center();
        // Centres within 20 pixels in height count as one row, so small layout differences don't
        // decide the order. With centres at (300, 500) and (100, 490) the second wins: it is only
        // 10 lower, and further left.
        const bool higherRow = at.y > firstAt.y + 20;
        const bool sameRowLeft = std::fabs(at.y - firstAt.y) <= 20 && at.x < firstAt.x;
        if (!first || higherRow || sameRowLeft) {
            first = button;
            firstAt = at;
        }
    }
    return first;
}

}  // namespace

const Engine::Object* TopLayer(Engine::World& world, const WindowManager* windows) {
    if (const Engine::Object* cover = world.modals().top()) return cover;
    return windows && windows->openningWindow ? windows->openningWindow->obj.get() : nullptr;
}

// Builds the ring once and then only moves and shows it. The bars are made dark first, then
// bright, because PlaceFrame addresses them by index: 0 to 3 are the outer frame, 4 to 7 the inner
// one.
void KeyboardFocus::Awake() {
    Engine::Object& ring = world().CreateObject("FocusRing", &object());
    ring.AddComponent<Engine::Canvas>().sortingOrder = kRingSortingOrder;
    ring.AddComponent<Engine::RectTransform>();
    for (int i = 0; i < 8; ++i) {
        Engine::Object& bar = world().CreateObject("Bar", &ring);
        bar.AddComponent<Engine::RectTransform>();
        Engine::Image& image = bar.AddComponent<Engine::Image>();
        image.color = i < 4 ? kRingDark : kRingBright;
        // The bars lie above everything else, so as raycast targets they could take a press meant
        // for a button, or hide one from the raycast in CollectButtons.
        image.raycastTarget = false;
    }
    ring.SetActive(false);
    _ring = ring;
}

// Filters in steps from cheap to costly: active and on the layer, then an enabled and interactable
// button that isn't nested in another, then its size, and last a raycast.
void KeyboardFocus::CollectButtons(const Engine::Object& layer) {
    _buttons.clear();
    const Engine::Vec2 screen = world().screenSize;
    for (const auto& owned : world().objects()) {
        Engine::Object& candidate = *owned;
        if (!candidate.activeInHierarchy() || candidate.destroyPending() || !IsWithin(candidate, layer)) continue;
        auto* button = candidate.GetComponent<Engine::Button>();
        const auto* rect = candidate.GetComponent<Engine::RectTransform>();
        if (!button || !rect || !button->enabled() || !button->IsInteractable() || WithinAnotherButton(candidate))
            continue;
        const Engine::Rect r = rect->screenRect();
        // Such a button covers at least nine tenths of the screen's area: on a 1000 x 2000 screen,
        // 1,800,000 square pixels or more. A ring around it would mark nothing useful.
        if (r.width * r.height >= 0.9f * screen.x * screen.y) continue;  // a tap-anywhere backdrop
        // Asks what a touch at the button's centre would hit. A button with something else over
        // its centre is left out; a hit on its own label or icon still counts.
        const Engine::Graphic* hit = Engine::EventSystem::RaycastUI(world(), r.center());
        if (hit && IsWithin(hit->object(), candidate)) _buttons.push_back(button);
    }
}

// Runs in a fixed order: notice a new layer, leave the board's keys alone, refill _buttons, repair
// the focus, then handle the keys. Take depends on _buttons being fresh, because it looks up the
// focus and its neighbours in that list.
void KeyboardFocus::Update() {
    const Engine::Object* layer = TopLayer(world(), windows.get());
    if (layer != _layer) {
        _layer = layer;
        _focused.Reset();  // a new layer starts on its first button (a win popup on NEXT)
    }
    const bool onBoard = layer && layer == boardScreen.get();
    // Stands after the layer check, so going to the board has already dropped the old focus, and a
    // popup opened there later starts afresh.
    if (!layer || onBoard) return;
    const auto& keys = world().input().keysDown();
    const Engine::Button* focused = _focused.get();
    const bool focusHolds = focused && focused->IsInteractable() && focused->object().activeInHierarchy();
    // Nothing to move, and the ring still has its button (or, on a layer that starts on nothing, no key
    // has chosen one yet: a key press looks again, so a close mark shown since then takes it).
    const bool waitsForAKey = !focused && layer->GetComponent<Engine::FocusStartsOnNothing>();
    if (keys.empty() && (focusHolds || waitsForAKey)) return;
    CollectButtons(*layer);
    // The focused button may have been disabled, covered or hidden since the last walk. FirstOf
    // may return nullptr, and Take copes with having no focus.
    if (!_focused || std::find(_buttons.begin(), _buttons.end(), _focused.get()) == _buttons.end())
        _focused = FirstOf(_buttons, *layer);
    for (const Engine::KeyPress press : keys) Take(press);
}

void KeyboardFocus::Take(Engine::KeyPress press) {
    std::optional<FocusStep> step;
    switch (press.key) {
        case Engine::Key::Left:
            step = FocusStep::Left;
            break;
        case Engine::Key::Right:
            step = FocusStep::Right;
            break;
        case Engine::Key::Up:
            step = FocusStep::Up;
            break;
        case Engine::Key::Down:
            step = FocusStep::Down;
            break;
        case Engine::Key::Space:
        case Engine::Key::Enter:
            // Returns before _keyboardUsed is set, so typing a space into a text field doesn't
            // make the ring appear.
            if (world().input().typing()) return;  // the text field takes them (a space, the end of the text)
            _keyboardUsed = true;
            if (Engine::Button* button = _focused.get()) button->Click();
            return;
        default:
            return;
    }
    _keyboardUsed = true;
    _rects.clear();
    std::optional<std::size_t> current;
    // _rects is filled in step with _buttons, so the index NextFocus returns is valid for both.
    // `current` stays empty when no button has the focus.
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        _rects.push_back(_buttons[i]->object().GetComponent<Engine::RectTransform>()->screenRect());
        if (_buttons[i] == _focused.get()) current = i;
    }
    // Without a result the focus stays where it is.
    if (const std::optional<std::size_t> next = NextFocus(_rects, current, *step)) _focused = _buttons[*next];
}

void KeyboardFocus::LateUpdate() { PlaceRing(); }

void KeyboardFocus::PlaceRing() {
    Engine::Object* ring = _ring.get();
    if (!ring) return;
    Engine::Button* button = _focused.get();
    const bool onBoard = _layer && _layer == boardScreen.get();
    const bool shown = _keyboardUsed && button && !onBoard && button->object().activeInHierarchy();
    // Switches only on a change, so the ring isn't activated again on each frame.
    if (ring->activeSelf() != shown) ring->SetActive(shown);
    if (!shown) return;
    const Engine::Canvas* canvas = ring->GetComponent<Engine::Canvas>();
    const Engine::Rect r = button->object().GetComponent<Engine::RectTransform>()->screenRect();
    // Button rectangles are in screen pixels and the frame in canvas pixels. Both corners are
    // converted, so the ring fits at any canvas scale while its bars keep their width in canvas
    // units.
    const Engine::Vec2 low = canvas->ScreenToCanvas({r.x, r.y});
    const Engine::Vec2 high = canvas->ScreenToCanvas({r.x + r.width, r.y + r.height});
    const std::vector<Engine::Object*>& bars = ring->children();
    if (bars.size() == 8) PlaceFrame(bars, {low.x, low.y, high.x - low.x, high.y - low.y});
}

}  // namespace Game
