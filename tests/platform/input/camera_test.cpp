// Camera: screen <-> world mapping and the choice of the main camera.
#include "platform/input/Camera.h"

#include "support/WorldFixture.h"

namespace {

using Engine::Camera;
using Engine::Vec2;
using Engine::Vec3;

// Places cameras in a fixture world and checks how they map between screen pixels and world units,
// and which one Camera::main picks. MakeCamera gives each camera the main tag unless told
// otherwise, so it is a candidate by default. The mapping depends on the camera's position and
// size and on world.screenSize, which the round-trip test changes for each case.
class CameraTest : public Testing::WorldFixture {
  protected:
    Camera& MakeCamera(const char* name, Vec3 position, float size = 5, const char* tag = Camera::kMainCameraTag) {
        Engine::Object& o = world.CreateObject(name);
        o.tag = tag;
        o.localPosition = position;
        Camera& cam = o.AddComponent<Camera>();
        cam.orthographicSize = size;
        return cam;
    }
};

TEST_F(CameraTest, ScreenCentreIsCameraPositionAndHeightSpansTwiceTheSize) {
    Camera& cam = MakeCamera("cam", {2, -1, -10});
    const Vec3 centre = cam.ScreenToWorldPoint({540, 960, 0});
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, -1);
    EXPECT_FLOAT_EQ(centre.z, -10);  // camera z + screen z, as engines do
    // Half the screen height, 960 pixels, stands for `size` = 5 units. The same scale holds for x,
    // so 540 pixels from the centre give 540 / 960 * 5 = 2.8125 units.
    const Vec3 top = cam.ScreenToWorldPoint({1080, 1920, 0});
    EXPECT_FLOAT_EQ(top.y, -1 + 5);
    EXPECT_FLOAT_EQ(top.x, 2 + 5 * 1080.0f / 1920.0f);
    const Vec3 origin = cam.ScreenToWorldPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(origin.y, -1 - 5);
}

TEST_F(CameraTest, RoundTripOverScreensSizesAndPoints) {
    struct Case {
        Vec2 screen;
        float size;
        Vec3 position;
    };
    const Case cases[] = {
        {{1080, 1920}, 5, {0, 0, -10}}, {{720, 1280}, 6.4f, {3, 4, -10}}, {{1920, 1080}, 2, {-7, 0.5f, 0}}};
    // The last point lies off the screen: the mapping must carry on past the edges rather than
    // clamp.
    const Vec2 points[] = {{0, 0}, {1, 1}, {539.5f, 960}, {1080, 1920}, {-50, 2500}};
    for (const Case& c : cases) {
        world.screenSize = c.screen;
        Camera& cam = MakeCamera("cam", c.position, c.size);
        for (Vec2 p : points) {
            const Vec3 w = cam.ScreenToWorldPoint(p);
            // Only x and y are carried back; z is replaced by 0 and must not affect the result.
            const Vec3 back = cam.WorldToScreenPoint({w.x, w.y, 0});
            EXPECT_NEAR(back.x, p.x, 1e-2) << c.size << " at " << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 1e-2) << c.size << " at " << p.x << "," << p.y;
        }
        world.DestroyImmediate(cam);
    }
}

TEST_F(CameraTest, MainIsFirstEnabledTaggedCameraOnActiveObject) {
    EXPECT_EQ(Camera::main(world), nullptr);
    // This camera and the next two each fail one condition: tag, enabled, active object. Together
    // they must still give no main camera.
    MakeCamera("untagged", {}, 5, "Untagged");
    Camera& off = MakeCamera("off", {});
    off.SetEnabled(false);
    Camera& hidden = MakeCamera("hidden", {});
    hidden.object().SetActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& first = MakeCamera("first", {});
    MakeCamera("second", {});
    EXPECT_EQ(Camera::main(world), &first);
    // `off` was created before `first`, so it wins as soon as it is enabled: the order of creation
    // decides, not the order of enabling.
    off.SetEnabled(true);
    EXPECT_EQ(Camera::main(world), &off);
}

}  // namespace
