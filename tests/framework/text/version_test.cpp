// [KorvoUI] Version label.
#include "framework/text/Version.h"

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using VersionTest = Testing::WorldFixture;

// The text is compared twice: once built from version(), so the label follows the application, and
// once as a literal, which pins 1.0.0 and the trailing blank.
TEST_F(VersionTest, ShowsTheLetterVTheVersionAndATrailingBlank) {
    Engine::Object& label = world.CreateObject("version");
    auto& text = label.AddComponent<Engine::Text>();
    label.AddComponent<Korvo::Version>();
    Frame();
    EXPECT_EQ(text.text, "v" + Engine::Application::Current().version() + " ");
    EXPECT_EQ(text.text, "v1.0.0 ");
    EXPECT_EQ(text.alignment, Engine::TextAnchor::UpperCenter);
    EXPECT_EQ(text.fontSize, 18);
}

}  // namespace
