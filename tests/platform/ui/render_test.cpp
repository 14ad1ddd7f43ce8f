// Render system: draw order, layout in screen pixels, alpha through canvas groups, what is skipped.
#include <algorithm>
#include <span>
#include <vector>

#include "platform/input/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Damage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fade.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include "support/UiBuilder.h"
#include "support/WorldFixture.h"

namespace {

using Engine::DrawItem;
using Engine::DrawKind;
using Engine::Rect;
using Engine::Sprite;
using Engine::Vec2;
using TestSupport::MakeBox;
using TestSupport::MakeCanvas;
using TestSupport::MakeImage;

// Builds small worlds of sprites, canvases and texts, has the render system turn them into a list
// of draw items, and checks that list instead of pixels. Most tests go through the fixture's
// Render and look items up in the recording renderer by picture, text or source; the damage test
// calls RenderIfChanged and the reuse test calls Collect directly. Screen positions are in pixels
// with y growing upwards, on a 1080x1920 screen unless a test changes it. The name given to a tile
// is also the picture name its draw item carries, which is how tests recognise it.
Sprite Tile(const char* name) { return Sprite::Create(name, {128, 128}); }

// A thousandth of a pixel absorbs float rounding in the layout sums while a real offset still
// fails.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

class RenderTest : public Testing::WorldFixture {
  protected:
    // World sprites need this object: without a main camera they are left out of the list, while
    // canvases are drawn regardless.
    Engine::Camera& MakeMainCamera() {
        Engine::Object& o = world.CreateObject("Main Camera");
        o.tag = Engine::Camera::kMainCameraTag;
        o.localPosition = {0, 0, -10};
        return o.AddComponent<Engine::Camera>();
    }
    // The name serves as both object name and picture name, so an expected order can be written as
    // a list of names.
    Engine::SpriteRenderer& MakeSprite(const char* name, int order, Engine::Vec3 position = {}) {
        Engine::Object& o = world.CreateObject(name);
        o.localPosition = position;
        auto& sr = o.AddComponent<Engine::SpriteRenderer>(Tile(name));
        sr.sortingOrder = order;
        return sr;
    }
    // Names in drawing order, the first being furthest back. An item without a picture is listed
    // by its text.
    std::vector<std::string> Pictures() {
        std::vector<std::string> out;
        for (const DrawItem& item : Render()) out.push_back(item.picture.empty() ? item.text : item.picture);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(RenderTest, SpritesBySortingOrderThenCreationThenCanvasesBySortingOrderThenHierarchy) {
    MakeMainCamera();
    // Created out of order on purpose: "a" goes first by its order 0, then "b" and "c", which
    // share order 1, keep their creation order.
    MakeSprite("b", 1);
    MakeSprite("a", 0);
    MakeSprite("c", 1);
    Engine::Object& top = MakeCanvas(world, "Top", 2);
    // Created after "Top" but with the lower order, so its images come first. Within it a parent
    // precedes its child, and the child precedes the parent's next sibling.
    Engine::Object& bottom = MakeCanvas(world, "Bottom", 1);
    MakeImage(top, "x", {0, 0, 10, 10}).sprite = Tile("top");
    Engine::Image& parent = MakeImage(bottom, "p", {0, 0, 100, 100});
    parent.sprite = Tile("parent");
    MakeImage(parent.object(), "child", {0, 0, 10, 10}).sprite = Tile("child");
    MakeImage(bottom, "sibling", {0, 0, 10, 10}).sprite = Tile("sibling");
    EXPECT_EQ(Pictures(), (Names{"a", "b", "c", "parent", "child", "sibling", "top"}));
}

TEST_F(RenderTest, WorldSpritesWithoutMainCameraAreNotDrawnButUiIs) {
    MakeSprite("tile", 0);
    MakeImage(MakeCanvas(world, "Canvas"), "img", {0, 0, 10, 10}).sprite = Tile("ui");
    EXPECT_EQ(Pictures(), (Names{"ui"}));
}

TEST_F(RenderTest, SpriteProjectsThroughTheCamera) {
    Engine::Camera& cam = MakeMainCamera();
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    // Half the screen height over the camera size gives 960 / 5 = 192 pixels per unit. The point
    // (1, 2) lands at 540 + 192 = 732 and 960 + 384 = 1344, which is the pivot checked below.
    auto& sr = MakeSprite("tile", 0, {1, 2, 0});  // 1x1 world unit; 192 px per unit at size 5
    // A negative scale shows up as flipX; the rectangle keeps a positive width of 2 * 192 = 384.
    sr.object().localScale = {-2, 1, 1};
    sr.object().localRotationZ = 30;
    const auto& items = Render();
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& d = items[0];
    EXPECT_EQ(d.kind, DrawKind::Sprite);
    // The rectangle is the unrotated one, centred on the pivot: 732 - 192 = 540 and 1344 - 96 =
    // 1248. The 30 degrees travel separately in the item.
    ExpectRect(d.dest, {540 + 192 - 192, 960 + 384 - 96, 384, 192});
    EXPECT_NEAR(d.pivot.x, 732, 1e-3);
    EXPECT_NEAR(d.pivot.y, 1344, 1e-3);
    EXPECT_FLOAT_EQ(d.rotation, 30);
    EXPECT_TRUE(d.flipX);
    EXPECT_FALSE(d.flipY);
    EXPECT_EQ(d.source, &sr);
    EXPECT_EQ(renderer.background(), cam.backgroundColor);
    EXPECT_EQ(renderer.screenSize(), (Vec2{1080, 1920}));
}

// 192 px per world unit: a 2x1 mask at (1, 0) is x 540..924, y 864..1056 on the screen.
TEST_F(RenderTest, ARectMaskClipsTheSpritesBelowItAndBoundsTheirDamage) {
    MakeMainCamera();
    Engine::Object& board = world.CreateObject("Board");
    board.localPosition = {1, 0, 0};
    auto& mask = board.AddComponent<Engine::RectMask>(Vec2{2, 1});
    auto& inside = MakeSprite("inside", 0, {2.25f, 0, 0});
    // SetParent keeps the world position: x stays 2.25, so the sprite is centred at 540 + 432 =
    // 972 and spans 876..1068. Had the local position been kept, it would have moved one unit to
    // the right.
    inside.object().SetParent(&board);
    // Two levels below the mask and at the same spot as its parent, so both must get the same clip
    // and bounds.
    Engine::Object& deeper = world.CreateObject("Deeper", &inside.object());
    auto& nested = deeper.AddComponent<Engine::SpriteRenderer>(Tile("nested"));
    // Not a child of the board: clipping follows the hierarchy, not where a sprite happens to lie.
    auto& outside = MakeSprite("outside", 0, {3, 0, 0});

    Render();
    for (const Engine::SpriteRenderer* sr : {&inside, &nested}) {
        const DrawItem* item = renderer.FindSource(*sr);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->clipped);
        // The clip is the mask's whole rectangle, not its overlap with the sprite.
        ExpectRect(item->clip, {540, 864, 384, 192});
        // Bounds: the item (876..1068) cut at the mask's right edge (924), a pixel wider for rounding.
        ExpectRect(Engine::DrawBounds(*item, {1080, 1920}), {875, 863, 50, 194});
    }
    EXPECT_FALSE(renderer.FindSource(outside)->clipped);

    // A disabled mask stops clipping although the sprites are still its children.
    mask.SetEnabled(false);
    Render();
    EXPECT_FALSE(renderer.FindSource(inside)->clipped);
}

// A renderer that keeps where each frame was said to differ from the last one drawn.
class DamageRecorder : public Engine::RecordingRenderer {
  public:
    void DrawFrame(Vec2 screen, Engine::Color background, std::span<const DrawItem> items,
                   std::span<const Rect> changed) override {
        // The span is a view of the caller's rectangles, so they are copied for the test to read
        // after the call. "this->" is needed because the parameter hides the member.
        this->changed.assign(changed.begin(), changed.end());
        // The base class records the items, which FindSource relies on.
        RecordingRenderer::DrawFrame(screen, background, items, changed);
    }
    std::vector<Rect> changed;
};

// Two opposite corners inside one rectangle mean that all of r is inside it. An r covered just by
// several rectangles together does not count.
bool Covers(const std::vector<Rect>& rects, const Rect& r) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& c) {
        return c.Contains({r.x, r.y}) && c.Contains({r.x + r.width, r.y + r.height});
    });
}

// An item that comes or goes (a tile entering the ring end of a dragged row) is damage, not a reason
// to draw the whole frame; one that moves in the drawing order at the same time is damage too.
TEST_F(RenderTest, ItemsThatComeGoOrChangeTheirOrderAreTheDamageOfTheirFrame) {
    MakeMainCamera();
    // The three tiles are one unit wide and three units apart, so their bounds do not overlap and
    // each damage rectangle can be told from the others.
    Engine::SpriteRenderer& a = MakeSprite("a", 0, {-3, 0, 0});
    Engine::SpriteRenderer& b = MakeSprite("b", 1, {0, 0, 0});
    Engine::SpriteRenderer& c = MakeSprite("c", 2, {3, 0, 0});
    c.object().SetActive(false);
    DamageRecorder recorder;
    const Vec2 screen = world.screenSize;
    // The baseline frame, drawn while c is inactive; the following calls are compared with what
    // was drawn before them.
    renderSystem.RenderIfChanged(world, recorder, true);

    c.object().SetActive(true);  // came
    ASSERT_TRUE(renderSystem.RenderIfChanged(world, recorder, false));
    // Saved while c is in the list, because once it is hidden there is no item left to take the
    // bounds from.
    const Rect cBounds = Engine::DrawBounds(*recorder.FindSource(c), screen);
    ASSERT_EQ(recorder.changed.size(), 1u);
    ExpectRect(recorder.changed[0], cBounds);

    c.object().SetActive(false);  // went
    ASSERT_TRUE(renderSystem.RenderIfChanged(world, recorder, false));
    ASSERT_EQ(recorder.changed.size(), 1u);
    // For an item that went, the damage is the place where it was last drawn.
    ExpectRect(recorder.changed[0], cBounds);

    c.object().SetActive(true);
    b.sortingOrder = -1;  // b now under a: where they overlap, the pixels may differ
    ASSERT_TRUE(renderSystem.RenderIfChanged(world, recorder, false));
    EXPECT_TRUE(Covers(recorder.changed, cBounds));
    const Rect aBounds = Engine::DrawBounds(*recorder.FindSource(a), screen);
    const Rect bBounds = Engine::DrawBounds(*recorder.FindSource(b), screen);
    // When a and b swap, redrawing the area of either one settles their overlap, so the test
    // accepts whichever was reported as moved.
    EXPECT_TRUE(Covers(recorder.changed, aBounds) || Covers(recorder.changed, bBounds));
}

TEST_F(RenderTest, RectTransformLayoutInScreenPixels) {
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    Engine::Object& panel = world.CreateObject("panel", &canvas);
    auto& prt = panel.AddComponent<Engine::RectTransform>();  // centred 600x400, pivot at its top
    prt.sizeDelta = {600, 400};
    prt.pivot = {0.5f, 1};
    // The anchor is the canvas centre (540, 960), so the pivot sits at (540, 1060). With the pivot
    // on the top edge, the panel spans y 660..1060 and x 240..840.
    prt.anchoredPosition = {0, 100};
    Engine::Object& bar = world.CreateObject("bar", &panel);
    auto& brt = bar.AddComponent<Engine::RectTransform>();  // stretched along the panel's bottom, 50 high
    brt.anchorMin = {0, 0};
    brt.anchorMax = {1, 0};
    brt.pivot = {0.5f, 0};
    // Along the stretched axis the size is added to the parent's: 600 - 20 = 580 wide, centred, so
    // x starts at 250. Across it, 50 is the plain height.
    brt.sizeDelta = {-20, 50};
    auto& full = world.CreateObject("full", &canvas).AddComponent<Engine::RectTransform>();
    full.StretchToParent();

    ExpectRect(prt.canvasRect(), {240, 660, 600, 400});
    ExpectRect(brt.canvasRect(), {250, 660, 580, 50});
    ExpectRect(full.canvasRect(), {0, 0, 1080, 1920});

    // The pivot (540, 1060) stays put: the panel shrinks to x 390..690 and y 860..1060, and the
    // bar follows with 290x25 at its bottom.
    panel.localScale = {0.5f, 0.5f, 1};  // scales about the pivot, children too
    ExpectRect(prt.canvasRect(), {390, 860, 300, 200});
    ExpectRect(brt.canvasRect(), {395, 860, 290, 25});

    world.screenSize = {540, 960};  // half-size screen: same canvas rect, half the screen pixels
    ExpectRect(brt.canvasRect(), {395, 860, 290, 25});
    // Canvas units times 0.5, the ratio of this screen to the 1080x1920 canvas.
    ExpectRect(brt.screenRect(), {197.5f, 430, 145, 12.5f});
}

TEST_F(RenderTest, ImageAndTextItems) {
    world.screenSize = {540, 960};
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    Engine::Image& wide = MakeImage(canvas, "wide", {100, 100, 400, 100});
    wide.sprite = Sprite::Create("icon", {64, 64});
    wide.preserveAspect = true;
    // With no sprite set, an image becomes a plain coloured rectangle.
    MakeImage(canvas, "plain", {0, 0, 50, 50}).color = {1, 0, 0, 1};
    Engine::Object& labelBox = MakeBox(canvas, "label", {0, 200, 300, 60});
    auto& label = labelBox.AddComponent<Engine::Text>("Level 12", 40);
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.bold = true;
    label.font = "DejaVuSerif";
    // A second, empty Text on the same box; the count of three below shows that it adds no item.
    labelBox.AddComponent<Engine::Text>("");  // empty texts draw nothing

    const auto& items = Render();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, DrawKind::Image);
    // The box (100, 100, 400, 100) is (50, 50, 200, 50) on the half-size screen. The square
    // picture takes the height, 50, and the spare 150 is split evenly: 50 + 75 = 125.
    ExpectRect(items[0].dest, {125, 50, 50, 50});  // square picture centred in a 200x50 screen rect
    EXPECT_EQ(items[1].kind, DrawKind::Rect);
    EXPECT_EQ(items[1].color, (Engine::Color{1, 0, 0, 1}));
    const DrawItem* text = renderer.FindText("Level 12");
    ASSERT_NE(text, nullptr);
    // The font size scales with the canvas: 40 * 0.5 = 20.
    EXPECT_FLOAT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->alignment, Engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->font, "DejaVuSerif");
    ExpectRect(text->dest, {0, 100, 150, 30});
}

TEST_F(RenderTest, AShrinkToFitLabelIsDrawnSmallerOnlyWhenItsTextIsWiderThanItsBox) {
    world.screenSize = {540, 960};
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    struct Case {
        const char* text;
        bool shrink;
        float screenFont;
    } const cases[] = {
        {"Quit the game?", true, 20 * 300 / (14 * 0.6f * 40)},  // 336 wide in a 300 box
        {"Quit?", true, 20},                                    // fits: never larger
        {"Quit the game?", false, 20},                          // overflows as asked
    };
    for (const Case& c : cases) {
        Engine::Object& box = MakeBox(canvas, c.text, {0, 200, 300, 60});
        auto& label = box.AddComponent<Engine::Text>(c.text, 40);
        label.shrinkToFit = c.shrink;
        Render();
        const DrawItem* text = renderer.FindText(c.text);
        ASSERT_NE(text, nullptr) << c.text;
        // The first case gives 20 * 300 / 336, about 17.86. "Quit?" is 5 * 0.6 * 40 = 120 wide, so
        // it stays at 20 and is not blown up to fill the box.
        EXPECT_NEAR(text->fontSize, c.screenFont, 1e-3) << c.text << (c.shrink ? " shrinking" : "");
        world.Destroy(box);
        // Ending the frame carries out the destruction. The first and third cases share a text, so
        // a leftover label could be the one FindText returns.
        world.EndFrame();
    }
    // The fit follows a change of text.
    auto& label = MakeBox(canvas, "changing", {0, 200, 300, 60}).AddComponent<Engine::Text>("Quit the game?", 40);
    label.shrinkToFit = true;
    Render();
    EXPECT_LT(renderer.FindText("Quit the game?")->fontSize, 20);
    label.text = "Quit?";
    Render();
    // A fitted size kept from the longer text would still be about 17.86 here.
    EXPECT_FLOAT_EQ(renderer.FindText("Quit?")->fontSize, 20);
}

TEST_F(RenderTest, AlphaMultipliesThroughNestedCanvasGroupsAndZeroIsSkipped) {
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    Engine::Object& outer = MakeBox(canvas, "outer", {0, 0, 500, 500});
    auto& outerGroup = outer.AddComponent<Engine::CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    Engine::Object& inner = MakeBox(outer, "inner", {0, 0, 100, 100});
    inner.AddComponent<Engine::CanvasGroup>().SetAlpha(0.5f);
    Engine::Image& img = MakeImage(inner, "img", {0, 0, 10, 10});
    img.sprite = Tile("pic");
    img.color = {1, 1, 1, 0.8f};
    MakeImage(outer, "ghost", {0, 0, 10, 10}).sprite = Tile("ghost");

    Render();
    ASSERT_NE(renderer.FindPicture("pic"), nullptr);
    // The image's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2. The ghost sits under
    // the outer group alone and gets 0.5.
    EXPECT_NEAR(renderer.FindPicture("pic")->color.a, 0.2f, 1e-6);
    EXPECT_NEAR(renderer.FindPicture("ghost")->color.a, 0.5f, 1e-6);

    outerGroup.SetAlpha(0);
    Render();
    // One group at zero takes its whole subtree out of the list, instead of leaving invisible
    // items in it.
    EXPECT_TRUE(renderer.items().empty());

    outerGroup.SetAlpha(1);
    inner.GetComponent<Engine::CanvasGroup>()->ignoreParentGroups = true;
    outerGroup.SetAlpha(0.5f);
    Render();
    // The inner group now cuts off the outer one: 0.8 * 0.5 = 0.4, although the outer alpha is 0.5
    // again.
    EXPECT_NEAR(renderer.FindPicture("pic")->color.a, 0.4f, 1e-6);
}

TEST_F(RenderTest, InactiveDisabledTransparentAndDestroyedAreSkipped) {
    MakeMainCamera();
    MakeSprite("hidden", 0).object().SetActive(false);
    MakeSprite("off", 0).SetEnabled(false);
    MakeSprite("clear", 0).SetAlpha(0);
    // No frame ends before the draw list is built, so the object is still waiting to be destroyed
    // and must be skipped already.
    world.Destroy(MakeSprite("dying", 0).object());
    MakeSprite("shown", 0);
    // A renderer without a sprite has nothing to draw.
    world.CreateObject("empty").AddComponent<Engine::SpriteRenderer>();
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    Engine::Object& closed = MakeBox(canvas, "closed", {0, 0, 10, 10});
    MakeImage(closed, "inside", {0, 0, 10, 10}).sprite = Tile("inside");
    // The image inside stays active itself; its inactive parent is what hides it.
    closed.SetActive(false);
    EXPECT_EQ(Pictures(), (Names{"shown"}));
}

TEST_F(RenderTest, ButtonTintReachesTheDrawColour) {
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    Engine::Button& b = TestSupport::MakeButton(canvas, "b", {0, 0, 100, 100}, clicks);
    b.object().GetComponent<Engine::Image>()->color = {1, 0.5f, 1, 1};
    b.interactable = false;
    // A frame has to run between clearing interactable and drawing, so that the button can apply
    // its disabled tint.
    Frame();
    const auto& items = Render();
    ASSERT_EQ(items.size(), 1u);
    // The tint multiplies the image's colour without replacing it: green 0.5 * 0.78 = 0.39, alpha
    // 1 * 0.5.
    EXPECT_NEAR(items[0].color.g, 0.5f * 0.78f, 1e-6);
    EXPECT_NEAR(items[0].color.a, 0.5f, 1e-6);
}

TEST_F(RenderTest, FadeCoversTheCanvasAndSwitchesOffAtZero) {
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    int clicks = 0;
    TestSupport::MakeButton(canvas, "b", {0, 0, 100, 100}, clicks);
    Engine::Fade& fade = Engine::Fade::Create(canvas);
    ASSERT_NE(fade.image(), nullptr);
    EXPECT_EQ(Render().size(), 1u);  // only the button: the fade is off at alpha 0
    // At alpha 0 the fade must not catch touches either, or the button beneath it would be dead.
    EXPECT_NE(Engine::EventSystem::RaycastUI(world, {50, 50}), fade.image());

    world.tweens().Fade(fade, 1, 0.5f);
    Run(0.25f);
    // Halfway through a 0.5 s tween; the tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(fade.alpha(), 0.5f, 0.05f);
    Render();
    const DrawItem* cover = renderer.FindSource(*fade.image());
    ASSERT_NE(cover, nullptr);
    // Last in the list means drawn on top of everything else.
    EXPECT_EQ(cover, &renderer.items().back());
    ExpectRect(cover->dest, {0, 0, 1080, 1920});
    EXPECT_EQ(Engine::EventSystem::RaycastUI(world, {50, 50}), fade.image());  // blocks touches while shown

    // Longer than the 0.25 s remaining, so the first tween is over before the one back to 0
    // starts.
    Run(0.5f);
    world.tweens().Fade(fade, 0, 0.5f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(fade.alpha(), 0);
    Render();
    EXPECT_EQ(renderer.FindSource(*fade.image()), nullptr);
    EXPECT_NE(Engine::EventSystem::RaycastUI(world, {50, 50}), fade.image());
}

TEST_F(RenderTest, SteadyFrameReusesTheDrawList) {
    MakeMainCamera();
    for (int i = 0; i < 10; ++i) MakeSprite("tile_long_picture_name", i);
    Engine::Object& canvas = MakeCanvas(world, "Canvas");
    // The text is too long for the inline buffer of common std::string implementations. An inline
    // string would keep its address even if it were rewritten, and the pointer check would prove
    // little.
    MakeBox(canvas, "label", {0, 0, 10, 10}).AddComponent<Engine::Text>("a label longer than the small buffer");
    std::vector<DrawItem> list;
    renderSystem.Collect(world, list);
    const DrawItem* data = list.data();
    const char* text = list.back().text.data();
    // The second pass gets the filled list back and must reuse both the vector's storage and the
    // strings inside it; equal addresses show that neither was reallocated.
    renderSystem.Collect(world, list);
    EXPECT_EQ(list.data(), data);
    EXPECT_EQ(list.back().text.data(), text);
    // Ten sprites and one label, so the second pass replaced the items and did not append to them.
    EXPECT_EQ(list.size(), 11u);
}

}  // namespace
