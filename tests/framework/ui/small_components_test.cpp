// [KorvoUI] Version label, logo sound cue, development-only objects, compile symbols, string events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/AnimationCue.h"
#include "framework/ui/DebugOnlyObject.h"
#include "framework/ui/LumioStringEvent.h"
#include "framework/ui/ScriptSymbol.h"
#include "framework/ui/TakeScreenShotDeviceInfo.h"
#include "framework/ui/Version.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using namespace Korvo;

// The development flag is kept by the application and not by the world, so a test that changes it
// has to put it back. The member reads it before the test body runs and the destructor restores
// it; without that, the false left by the last pass of the DebugOnlyObject test could reach
// whatever uses the same application next.
class SmallComponentsTest : public Testing::WorldFixture {
  protected:
    ~SmallComponentsTest() override { Engine::Application::Current().SetDevelopmentBuildForTests(wasDevelopment); }
    const bool wasDevelopment = Engine::Application::Current().isDevelopmentBuild();
};

// The Text is added first and kept by reference, so the checks read what ends up in the neighbour
// of Version on the same object.
TEST_F(SmallComponentsTest, VersionShowsTheLetterVTheVersionAndATrailingBlank) {
    Engine::Object& label = world.CreateObject("version");
    auto& text = label.AddComponent<Engine::Text>();
    label.AddComponent<Version>();
    Frame();
    EXPECT_EQ(text.text, "v" + Engine::Application::Current().version() + " ");
    EXPECT_EQ(text.text, "v1.0.0 ");
    EXPECT_EQ(text.alignment, Engine::TextAnchor::UpperCenter);
    EXPECT_EQ(text.fontSize, 18);
}

TEST_F(SmallComponentsTest, AnimationCuePlaysTheLogoSoundAlsoByName) {
    Engine::Object& logo = world.CreateObject("logo");
    auto& source = logo.AddComponent<Engine::AudioSource>();
    // With this left on, the source might start by itself and isPlaying() would not tell who
    // started it.
    source.playOnAwake = false;
    // 44100 samples at 44100 Hz last one second, so a sound started after 0.1 s is still playing
    // when Run(0.2f) ends.
    source.clip = Engine::AudioClip::Create("logo", 44100, 1, 44100);
    auto& cue = logo.AddComponent<AnimationCue>();
    Frame();
    cue.PlayLogoSound();  // no sound assigned: nothing
    EXPECT_FALSE(source.isPlaying());
    cue.logoSound = source;
    // The method is looked up by its name as text, so renaming PlayLogoSound means changing this
    // string too.
    cue.Invoke("PlayLogoSound", 0.1f);
    Run(0.2f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SmallComponentsTest, DebugOnlyObjectSurvivesOnlyInDevelopmentBuilds) {
    for (const bool development : {true, false}) {
        // Set before the component is added, so the component meets the right flag from its first
        // moment.
        Engine::Application::Current().SetDevelopmentBuildForTests(development);
        Engine::Object& marked = world.CreateObject("debug tools");
        marked.AddComponent<DebugOnlyObject>();
        Engine::Ref<Engine::Object> ref(marked);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(ref), development);
    }
}

TEST(KorvoBuildTools, ScriptSymbolStringEventAndDeviceModel) {
    EXPECT_EQ(ScriptSymbol::create("KORVO_ADS", true), (ScriptSymbol{"KORVO_ADS", true}));

    LumioStringEvent event;
    std::vector<std::string> got;
    event.AddListener([&got](const std::string& s) { got.push_back("a:" + s); });
    // This listener adds another while the event is calling its listeners. The new one counts at
    // once, giving 3, but is not called in the same round, so no "c:x" appears.
    event.AddListener([&got, &event](const std::string& s) {
        got.push_back("b:" + s);
        event.AddListener([&got](const std::string& t) { got.push_back("c:" + t); });
    });
    event.Invoke("x");
    EXPECT_EQ(got, (std::vector<std::string>{"a:x", "b:x"}));
    EXPECT_EQ(event.listenerCount(), 3);

    Engine::World world;
    auto& info = world.CreateObject("shot").AddComponent<TakeScreenShotDeviceInfo>();
    EXPECT_FALSE(info.GetDeviceModel().empty());
}

}  // namespace
