// Draw-list building: world sprites through the main camera, then canvases with their UI trees.
#include "platform/ui/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/input/Camera.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectState.h"
#include "platform/time/InPlaceSort.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIWalk.h"
#include "platform/world/World.h"

namespace Engine {
namespace {

// Appends by overwriting a kept element where there is one, so its strings keep their capacity.
class ItemWriter {
  public:
    explicit ItemWriter(std::vector<DrawItem>& out) : _out(out) {}
    // Drops elements left over from a longer frame: with 10 kept and 7 written, the list shrinks
    // to 7. Until the writer is destroyed the list may still end in old items.
    ~ItemWriter() { _out.resize(_count); }
    ItemWriter(const ItemWriter&) = delete;
    ItemWriter& operator=(const ItemWriter&) = delete;

    // The reference holds only until the next call, because emplace_back may move the elements. A
    // reused element still carries last frame's values, so optional fields are reset here, while
    // the callers set kind, dest, pivot, color, sortingOrder and source themselves.
    DrawItem& Next() {
        DrawItem& item = _count < _out.size() ? _out[_count] : _out.emplace_back();
        ++_count;
        item.picture.clear();
        item.text.clear();
        item.rotation = 0;
        item.flipX = item.flipY = false;
        item.clipped = false;
        item.fontSize = 0;
        item.alignment = TextAnchor::UpperLeft;
        item.bold = false;
        item.font.clear();
        return item;
    }

  private:
    std::vector<DrawItem>& _out;
    size_t _count = 0;
};

Rect Scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// The largest rect of the picture's aspect that fits in `r`, centred.
Rect FitAspect(const Rect& r, Vec2 picture) {
    // An empty picture or rect has no usable aspect; returning early also avoids dividing by zero.
    if (picture.x <= 0 || picture.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The tighter side decides. A 200x100 picture in a 100x100 rect gets min(0.5, 1) = 0.5, so it
    // is drawn 100x50 with 25 left free below and above.
    const float scale = std::min(r.width / picture.x, r.height / picture.y);
    const float w = picture.x * scale, h = picture.y * scale;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

void AddSprite(ItemWriter& writer, const SpriteRenderer& sr, const Camera& camera) {
    const Object& o = sr.object();
    const Vec3 scale = o.lossyScale();
    const Vec2 size = sr.sprite.worldSize();
    const float ppu = camera.pixelsPerWorldUnit();
    // A negative scale mirrors the picture but must not give a negative size, so the size takes
    // the absolute value and the sign goes into the flips below.
    const float w = std::fabs(size.x * scale.x) * ppu, h = std::fabs(size.y * scale.y) * ppu;
    const Vec3 centre = camera.WorldToScreenPoint(o.position());
    DrawItem& item = writer.Next();
    item.kind = DrawKind::Sprite;
    item.picture = sr.sprite.name();
    item.dest = {centre.x - w / 2, centre.y - h / 2, w, h};
    item.pivot = centre.xy();
    item.rotation = o.rotationZ();
    // Two mirrorings cancel out: flipX together with a scale.x of -1 draws the picture unflipped.
    item.flipX = sr.flipX != (scale.x < 0);
    item.flipY = sr.flipY != (scale.y < 0);
    item.color = sr.color;
    item.sortingOrder = sr.sortingOrder;
    item.source = &sr;
    const RectMask* mask = o.GetComponentInParent<RectMask>();
    if (mask && mask->enabled()) {
        const Rect r = mask->worldRect();
        const Vec3 low = camera.WorldToScreenPoint({r.x, r.y, 0});
        const Vec3 high = camera.WorldToScreenPoint({r.x + r.width, r.y + r.height, 0});
        item.clipped = true;
        // Taking the minimum and the absolute difference keeps the clip rect's size non-negative,
        // whichever way the camera maps the two corners.
        item.clip = {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                     std::fabs(high.y - low.y)};
    }
}

struct CanvasVisitor {
    ItemWriter& writer;
    const Canvas& canvas;
    float scale;  // logical pixels per canvas pixel

    bool operator()(const Object& o, const ui::Frame& frame, const ui::GroupState& group) {
        if (group.alpha <= 0) return false;  // the whole subtree is invisible
        for (const auto& c : o.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            Color color = g->drawColor();
            // Three alphas multiply here: the colour's, the tint's and the group's. A colour at
            // 0.5 in a group at 0.5 is drawn at 0.25 if the tint is opaque.
            color.a *= group.alpha;
            if (color.a <= 0) continue;
            // A Graphic that is neither an Image nor a Text adds no item. Several on one object
            // are drawn in component order, the later ones on top.
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                AddImage(*image, frame, color);
            } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                AddText(*text, frame, color);
            }
        }
        return true;
    }

    // Takes an item from the writer, so it may be called only once it is certain that something
    // will be drawn. The caller must still set the kind.
    DrawItem& Begin(const Graphic& g, const ui::Frame& frame, Color color) {
        DrawItem& item = writer.Next();
        item.dest = Scaled(ui::FrameRect(frame), scale);
        item.pivot = frame.pivot * scale;
        item.rotation = g.object().localRotationZ;
        item.flipX = frame.scale.x < 0;
        item.flipY = frame.scale.y < 0;
        item.color = color;
        item.sortingOrder = canvas.sortingOrder;
        item.source = &g;
        return item;
    }

    void AddImage(const Image& image, const ui::Frame& frame, Color color) {
        DrawItem& item = Begin(image, frame, color);
        if (!image.sprite) {
            item.kind = DrawKind::Rect;
            return;
        }
        item.kind = DrawKind::Image;
        item.picture = image.sprite.name();
        // The fit is made after scaling to logical pixels; that scale is the same on both axes, so
        // the aspect is unaffected. The pivot stays that of the full rect.
        if (image.preserveAspect) item.dest = FitAspect(item.dest, image.sprite.pixelSize());
    }

    void AddText(const Text& text, const ui::Frame& frame, Color color) {
        // This test has to come before Begin, or an empty label would leave an item in the list
        // without its kind set.
        if (text.text.empty()) return;
        DrawItem& item = Begin(text, frame, color);
        item.kind = DrawKind::Text;
        item.text = text.text;
        // The fitted size is found in the element's own units and then scaled like its rect. A
        // fitted size of 14 on a canvas at 0.5 with a frame scale of 2 is drawn at 14.
        item.fontSize = text.drawnFontSize(frame.size.x) * scale * std::fabs(frame.scale.y);
        item.alignment = text.alignment;
        item.bold = text.bold;
        item.font = text.font;
    }
};

}  // namespace

void RenderSystem::Collect(World& world, std::vector<DrawItem>& out) {
    ItemWriter writer(out);
    if (const Camera* camera = Camera::main(world)) {
        _sprites.clear();
        for (const auto& o : world.objects()) {
            if (!IsLiveInHierarchy(*o)) continue;
            for (const auto& c : o->components()) {
                const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get());
                if (sr && sr->IsAlive() && sr->enabled() && sr->sprite && sr->color.a > 0) _sprites.push_back(sr);
            }
        }
        // The sort must be stable: sprites were gathered in object creation order, and that order
        // decides between equal sortingOrder values.
        StableSortInPlace(_sprites, [](const SpriteRenderer* a, const SpriteRenderer* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        for (const SpriteRenderer* sr : _sprites) AddSprite(writer, *sr, *camera);
    }
    ui::RootCanvases(world, _canvases);
    for (const Canvas* canvas : _canvases) {
        CanvasVisitor visit{writer, *canvas, canvas->scaleFactor()};
        const Object& root = canvas->object();
        // A root canvas has no parent group, so its own group state is derived from the default
        // one: alpha 1, interactable, blocking raycasts.
        ui::WalkTree(root, ui::CanvasFrame(*canvas), ui::ChildGroup(ui::GroupState{}, root), visit);
    }
}

bool RenderSystem::RenderIfChanged(World& world, Renderer& renderer, bool force) {
    // Passed on before the change test, so a request to prepare pictures reaches the renderer even
    // when this frame is not drawn.
    if (std::vector<std::string> soon = world.TakePicturesToPrepare(); !soon.empty()) renderer.PreparePictures(soon);
    Collect(world, _items);
    const Camera* camera = Camera::main(world);
    const Color background = camera ? camera->backgroundColor : Color::Black();
    // An undrawn frame leaves _drawn as it was. Each comparison is thus with what is really on
    // screen, not with the previous call.
    if (!force && LooksLikeLastDrawn(world.screenSize, background)) return false;
    // A forced draw skips the damage search and passes an empty span, which tells the renderer
    // that the changes are not known.
    const bool partial = !force && FindDamage(world.screenSize, background);
    renderer.DrawFrame(world.screenSize, background, _items, partial ? _damage.rects() : std::span<const Rect>{});
    // Copied rather than swapped, so items() keeps returning the frame just drawn.
    _drawn = _items;
    _drawnScreen = world.screenSize;
    _drawnBackground = background;
    return true;
}

bool RenderSystem::FindDamage(Vec2 screen, Color background) {
    _damage.Clear();
    if (screen != _drawnScreen || background != _drawnBackground) return false;
    if (_items.size() != _drawn.size()) {
        if (!FindDamageBySource(screen)) return false;
    } else {
        // With equal counts, items are paired by position. Both the old and the new bounds are
        // damage: one area has to be uncovered and the other painted.
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i].LooksLike(_drawn[i])) continue;
            _damage.Add(DrawBounds(_drawn[i], screen));
            _damage.Add(DrawBounds(_items[i], screen));
        }
    }
    // Past half the screen a partial redraw is given up. On a 1000x800 screen the damage must stay
    // under 400,000 square pixels.
    return _damage.Area() < 0.5f * screen.x * screen.y;
}

bool RenderSystem::FindDamageBySource(Vec2 screen) {
    _drawnBySource.clear();
    for (std::size_t j = 0; j < _drawn.size(); ++j) {
        if (!_drawn[j].source) return false;
        _drawnBySource.emplace_back(_drawn[j].source, j);
    }
    // Sorting by source brings duplicates side by side for the check below and allows a binary
    // search for each new item.
    std::sort(_drawnBySource.begin(), _drawnBySource.end());
    const auto sameSource = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(_drawnBySource.begin(), _drawnBySource.end(), sameSource) != _drawnBySource.end())
        return false;  // a source with several items: no way to pair them
    _drawnMatched.assign(_drawn.size(), 0);
    // Items left out of damage keep their order: one drawn before an earlier-matched item is damage too.
    std::size_t lastInOrder = 0;
    bool anyInOrder = false;
    for (const DrawItem& item : _items) {
        // Index 0 is the lowest possible, so the search lands on the source's entry whatever its
        // real index.
        const auto found = std::lower_bound(_drawnBySource.begin(), _drawnBySource.end(),
                                            std::pair<const Component*, std::size_t>{item.source, 0});
        if (!item.source || found == _drawnBySource.end() || found->first != item.source) {
            _damage.Add(DrawBounds(item, screen));  // came
            continue;
        }
        const std::size_t j = found->second;
        if (std::exchange(_drawnMatched[j], 1)) return false;  // two new items of one source
        // With A, B, C drawn before and C, A, B, D now, C matches index 2 and sets the mark. A (0)
        // and B (1) fall behind it and become damage even if they look the same, since what covers
        // what may have changed.
        const bool inOrder = !anyInOrder || j > lastInOrder;
        if (inOrder) {
            lastInOrder = j;
            anyInOrder = true;
        }
        if (inOrder && item.LooksLike(_drawn[j])) continue;
        _damage.Add(DrawBounds(_drawn[j], screen));
        _damage.Add(DrawBounds(item, screen));
    }
    for (std::size_t j = 0; j < _drawn.size(); ++j)
        if (!_drawnMatched[j]) _damage.Add(DrawBounds(_drawn[j], screen));  // went
    return true;
}

bool RenderSystem::LooksLikeLastDrawn(Vec2 screen, Color background) const {
    // The four-iterator form of std::equal also compares the lengths, so an item that came or went
    // at the end counts as a difference.
    return screen == _drawnScreen && background == _drawnBackground &&
           std::equal(_items.begin(), _items.end(), _drawn.begin(), _drawn.end(),
                      [](const DrawItem& a, const DrawItem& b) { return a.LooksLike(b); });
}

}  // namespace Engine
