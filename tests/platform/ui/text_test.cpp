// Text labels: preferred size through the installed font metrics.
#include "platform/ui/Text.h"
#include "platform/ui/FontMetrics.h"

#include "support/SwapService.h"
#include "support/WorldFixture.h"

namespace {

// Every code point is exactly fontSize wide, so widths are easy to read.
class SquareMetrics : public Engine::FontMetrics {
  public:
    // Ignores bold and font name. Length is counted in bytes, one for each plain ASCII letter, so
    // "abc" at size 10 is 30 wide.
    float LineWidth(std::string_view line, float fontSize, bool, std::string_view) const override {
        return static_cast<float>(line.size()) * fontSize;
    }
    // Twice the size, unlike the built-in 1.17, so a height also tells which metrics answered.
    float LineHeight(float fontSize, std::string_view) const override { return fontSize * 2; }
};

class TextTest : public Testing::WorldFixture {
  protected:
    Engine::Text& Label(std::string text, float size) {
        return world.CreateObject("label").AddComponent<Engine::Text>(std::move(text), size);
    }
};

TEST_F(TextTest, PreferredWidthIsTheWidestLineInCodePoints) {
    struct Case {
        const char* text;
        bool bold;
        float width;
    };
    // The built-in metrics take 0.6 of the size per letter, or 0.65 in bold. Of the three lines in
    // the last case "longer" decides: 6 * 0.6 * 40 = 144.
    const Case cases[] = {
        {"", false, 0},
        {"Level 12", false, 8 * 0.6f * 40},
        {"Level 12", true, 8 * 0.65f * 40},
        {"Tiến độ", false, 7 * 0.6f * 40},  // multi-byte letters count once
        {"ab\nlonger\nc", false, 6 * 0.6f * 40},
    };
    for (const Case& c : cases) {
        Engine::Text& t = Label(c.text, 40);
        t.bold = c.bold;
        EXPECT_NEAR(t.preferredWidth(), c.width, 1e-3) << c.text;
    }
    EXPECT_NEAR(Label("a\nb", 40).preferredHeight(), 2 * 1.17f * 40, 1e-3);
    // An empty text has no height at all, not that of one line.
    EXPECT_FLOAT_EQ(Label("", 40).preferredHeight(), 0);
}

// The label is made before the swap and measured during and after it, so it must look up the
// metrics at each call and not keep them from creation. The metrics object is declared outside the
// inner block because it has to outlive the scope that installs it.
TEST_F(TextTest, InstalledMetricsAreUsedUntilRemoved) {
    SquareMetrics square;
    Engine::Text& t = Label("abc", 10);
    {
        Engine::ServicesScope swap{Testing::WithService(&Engine::Services::fonts, &square)};
        EXPECT_FLOAT_EQ(t.preferredWidth(), 30);
        EXPECT_FLOAT_EQ(t.preferredHeight(), 20);
    }
    EXPECT_NEAR(t.preferredWidth(), 3 * 0.6f * 10, 1e-4);
}

}  // namespace
