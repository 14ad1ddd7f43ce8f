// Box hit areas: point tests through the object's transform, and the topmost-hit query.
#include "platform/input/BoxCollider2D.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/SpriteRenderer.h"

#include "support/WorldFixture.h"

namespace {

using Engine::BoxCollider2D;
using Engine::Physics2D;
using Engine::Vec2;
using Engine::Vec3;

// Checks BoxCollider2D hit tests by asking a box directly about world points, then through
// Physics2D::OverlapPoint, which searches the world and returns one collider or null. The box
// follows its object's position, scale and rotation, including those of a parent. The query adds a
// choice among overlapping boxes, made by the sprite's sorting order.
class ColliderTest : public Testing::WorldFixture {};

TEST_F(ColliderTest, OverlapPointHonoursPositionScaleOffsetAndParent) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 scale;
        Vec2 size;
        Vec2 offset;
        Vec2 point;
        bool inside;
    };
    // A unit box reaches 0.5 from its centre, edge included, before scaling. With position 1,
    // offset 1 and scale 2 the centre is 1 + 1 * 2 = 3 and the box spans 2 to 4, so 3.9 is inside
    // and the object's own position 1 is not. A scale of 0.3 leaves a reach of 0.15, so 0.2 is
    // outside. With zero scale even the centre point misses.
    const Case cases[] = {
        {"centre", {0, 0, 0}, {1, 1, 1}, {1, 1}, {}, {0, 0}, true},
        {"edge counts", {0, 0, 0}, {1, 1, 1}, {1, 1}, {}, {0.5f, -0.5f}, true},
        {"just outside", {0, 0, 0}, {1, 1, 1}, {1, 1}, {}, {0.51f, 0}, false},
        {"moved", {3, 2, 0}, {1, 1, 1}, {1, 1}, {}, {3.4f, 2.4f}, true},
        {"moved, old spot", {3, 2, 0}, {1, 1, 1}, {1, 1}, {}, {0, 0}, false},
        {"scaled up", {0, 0, 0}, {2, 3, 1}, {1, 1}, {}, {0.9f, 1.4f}, true},
        {"scaled up, outside y", {0, 0, 0}, {2, 3, 1}, {1, 1}, {}, {0.9f, 1.6f}, false},
        {"scaled down", {0, 0, 0}, {0.3f, 0.3f, 1}, {1, 1}, {}, {0.2f, 0}, false},
        {"negative scale mirrors", {0, 0, 0}, {-1, 1, 1}, {1, 1}, {}, {-0.4f, 0}, true},
        {"offset scales too", {1, 0, 0}, {2, 2, 1}, {1, 1}, {1, 0}, {3.9f, 0}, true},
        {"offset, original centre", {1, 0, 0}, {2, 2, 1}, {1, 1}, {1, 0}, {1, 0}, false},
        {"zero scale covers nothing", {0, 0, 0}, {0, 1, 1}, {1, 1}, {}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        Engine::Object& o = world.CreateObject(c.what);
        o.localPosition = c.position;
        o.localScale = c.scale;
        // Boxes from earlier cases stay in the world, which does not matter here because each box
        // is asked directly.
        auto& box = o.AddComponent<BoxCollider2D>(c.size, c.offset);
        EXPECT_EQ(box.OverlapPoint(c.point), c.inside) << c.what;
    }
}

TEST_F(ColliderTest, ParentScaleAndRotationApply) {
    Engine::Object& board = world.CreateObject("board");
    board.localPosition = {10, 0, 0};
    board.localScale = {0.5f, 0.5f, 1};
    Engine::Object& tile = world.CreateObject("tile", &board);
    tile.localPosition = {2, 0, 0};  // world (11, 0), half a unit wide
    auto& box = tile.AddComponent<BoxCollider2D>();
    // The parent's scale halves both the tile's distance and its size: x = 10 + 2 * 0.5 = 11, with
    // a reach of 0.25. So 11.2 is inside and 11.3 outside.
    EXPECT_TRUE(box.OverlapPoint({11.2f, 0.2f}));
    EXPECT_FALSE(box.OverlapPoint({11.3f, 0}));
    // Turned by 45 degrees, the corner reaches 0.25 * 1.414 = 0.354 along x, up to about 11.354.
    // The old corner at (11.25, 0.25) now faces a flat side, only 0.25 from the centre, and falls
    // outside.
    tile.localRotationZ = 45;
    EXPECT_TRUE(box.OverlapPoint({11.3f, 0}));  // the corner now points along x
    EXPECT_FALSE(box.OverlapPoint({11.25f, 0.25f}));
}

TEST_F(ColliderTest, QueryReturnsTopmostEnabledColliderOnActiveObject) {
    auto make = [&](const char* name, int order) -> BoxCollider2D& {
        Engine::Object& o = world.CreateObject(name);
        o.AddComponent<Engine::SpriteRenderer>().sortingOrder = order;
        return o.AddComponent<BoxCollider2D>();
    };
    BoxCollider2D& high = make("high", 5);
    BoxCollider2D& low = make("low", 0);
    BoxCollider2D& laterHigh = make("laterHigh", 5);
    // Both orders are 5, so the tie goes to the collider created later.
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), &laterHigh);
    // From here the top candidate is taken away in a different way each time: disabled, on an
    // inactive object, destroyed. The query must fall through to the next one.
    laterHigh.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), &high);
    high.object().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), &low);
    world.Destroy(low.object());  // gone for queries at once, freed at the end of the frame
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(world, {5, 5}), nullptr);
}

TEST_F(ColliderTest, CloneCarriesTheHitArea) {
    Engine::Object& tile = world.CreateObject("tile");
    tile.AddComponent<BoxCollider2D>(Vec2{2, 1});
    Engine::Object& copy = world.Clone(tile);
    copy.SetPosition({0, 6, 0});
    BoxCollider2D* box = copy.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box, tile.GetComponent<BoxCollider2D>());
    // The copy, 2 wide and 1 high, covers x -1 to 1 and y 5.5 to 6.5. The original reaches only y
    // 0.5, so this hit proves that the size was copied and follows the new position.
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0.9f, 6.4f}), box);
}

}  // namespace
