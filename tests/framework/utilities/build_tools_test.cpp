// [KorvoUI] Compile symbols, string events and the screenshot's device model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/LumioStringEvent.h"
#include "framework/utilities/ScriptSymbol.h"
#include "framework/utilities/TakeScreenShotDeviceInfo.h"
#include "platform/world/World.h"

namespace {

using namespace Korvo;

// A plain TEST without a fixture, so the device model part creates its own world to hold the
// component.
TEST(KorvoBuildTools, ScriptSymbolStringEventAndDeviceModel) {
    EXPECT_EQ(ScriptSymbol::create("KORVO_ADS", true), (ScriptSymbol{"KORVO_ADS", true}));

    LumioStringEvent event;
    std::vector<std::string> got;
    event.AddListener([&got](const std::string& s) { got.push_back("a:" + s); });
    // Adding a listener from inside a listener must neither upset the running Invoke nor join it:
    // "x" reaches a and b, while c is only counted. A second Invoke would reach c, and b would add
    // a fourth listener.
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
