// [KorvoUI] Development-only objects.
#include "framework/scene/DebugOnlyObject.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

// Creates a marked object under both build settings and checks after two frames that it survives
// in the development one alone; the fixture saves the application-wide flag and restores it
// afterwards, so other tests are unaffected.
class DebugOnlyObjectTest : public Testing::WorldFixture {
  protected:
    ~DebugOnlyObjectTest() override { Engine::Application::Current().SetDevelopmentBuildForTests(wasDevelopment); }
    const bool wasDevelopment = Engine::Application::Current().isDevelopmentBuild();
};

TEST_F(DebugOnlyObjectTest, SurvivesOnlyInDevelopmentBuilds) {
    for (const bool development : {true, false}) {
        Engine::Application::Current().SetDevelopmentBuildForTests(development);
        Engine::Object& marked = world.CreateObject("debug tools");
        marked.AddComponent<DebugOnlyObject>();
        // Turns false once the object is destroyed, where a plain reference would dangle.
        Engine::Ref<Engine::Object> ref(marked);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(ref), development);
    }
}

}  // namespace
