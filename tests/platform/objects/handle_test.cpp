// Weak handles: reading a stale Ref is safe in every build; dereferencing one stops checked builds.
#include <gtest/gtest.h>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Object.h"
#include "support/WorldFixture.h"

namespace {

using Engine::Object;
using Engine::Ref;

struct Marker : Engine::Component {
    int value = 7;
};

class HandleTest : public Testing::WorldFixture {
  protected:
    // A component and its object, both destroyed at the end of one frame, seen through Refs
    // (a Ref<Component> made from a Ref<Marker> shares the target's lifetime).
    void DestroyTarget() {
        Object& o = world.CreateObject("target");
        object = o;
        component = o.AddComponent<Marker>();
        base = component;
        ASSERT_EQ(component->value, 7);
        world.Destroy(o);
        Frame();
    }
    Ref<Object> object;
    Ref<Marker> component;
    Ref<Engine::Component> base;
};

TEST_F(HandleTest, StaleRefReadsAsNone) {
    DestroyTarget();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_TRUE(component == nullptr);
    EXPECT_EQ(Ref<Engine::Component>(component).get(), nullptr);  // converting a stale Ref keeps it none
    EXPECT_FALSE(Ref<Marker>());
}

#if defined(TILELOOP_DEV_BUILD) || defined(TILELOOP_HEAVY_CHECKS)
TEST_F(HandleTest, DereferencingAStaleRefStopsACheckedBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DestroyTarget();
    EXPECT_DEATH((void)component->value, "after its target was destroyed");
    EXPECT_DEATH((void)(*component).value, "after its target was destroyed");
    EXPECT_DEATH((void)object->name(), "after its target was destroyed");
    EXPECT_DEATH((void)base->enabled(), "after its target was destroyed");
}
#else
TEST_F(HandleTest, DereferencingAStaleRefReadsNullOutsideCheckedBuilds) {
    DestroyTarget();
    EXPECT_EQ(component.operator->(), nullptr);
}
#endif

}  // namespace
