// A label's font reaches the SDL renderer's pixels and its measurements; a face that is not there
// falls back to the default one with one warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SoftwareCanvas.h"
#include "support/SwapService.h"
#include "support/UiBuilder.h"
#include "support/WorldFixture.h"

namespace {

constexpr char kSecondFace[] = "DejaVuSerif";  // fonts-dejavu-core, beside the default DejaVu Sans
constexpr char kMissingFace[] = "NoSuchFace";
constexpr char kMissingWarning[] = "Font not found: NoSuchFace; its texts use the default face";

class SdlFontFace : public Testing::WorldFixture {
  protected:
    SdlFontFace() {
        world.screenSize = {1080, 1920};
        Engine::Object& canvas = TestSupport::MakeCanvas(world, "Canvas");
        label = &TestSupport::MakeBox(canvas, "Label", {100, 900, 880, 200})
                     .AddComponent<Engine::Text>("Stage clear 123", 90);
        label->alignment = Engine::TextAnchor::MiddleCenter;
    }

    std::vector<Uint32> Drawn(const std::string& face) {
        label->font = face;
        renderSystem.Render(world, *screen.renderer);
        return screen.Pixels();
    }

    TestSupport::ScopedFonts fonts;
    TestSupport::SoftwareCanvas screen;
    Engine::Text* label = nullptr;
};

TEST_F(SdlFontFace, ANamedFaceDrawsItsOwnGlyphsAndAMissingOneDrawsTheDefaultWithOneWarning) {
    ASSERT_TRUE(screen.renderer);
    const std::vector<Uint32> plain = Drawn("");
    const std::vector<Uint32> serif = Drawn(kSecondFace);
    EXPECT_NE(plain, serif);
    EXPECT_EQ(Drawn(""), plain);  // back to the default: the cache keeps the faces apart
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Drawn(kMissingFace), plain);
    EXPECT_EQ(log.Count(kMissingWarning), 1);
}

TEST_F(SdlFontFace, MeasuringUsesTheLabelsFace) {
    ASSERT_TRUE(screen.renderer);
    const Engine::FontMetrics& metrics = screen.renderer->fontMetrics();
    const float plain = metrics.LineWidth("Stage clear", 60, false, {});
    EXPECT_NE(metrics.LineWidth("Stage clear", 60, false, "DejaVuSansMono"), plain);
    EXPECT_EQ(metrics.LineWidth("Stage clear", 60, false, kMissingFace), plain);
    EXPECT_EQ(metrics.LineHeight(60, kMissingFace), metrics.LineHeight(60, {}));

    // Shrink-to-fit measures the face it draws: a wider face is drawn smaller in the same box.
    Engine::ServicesScope installed{Testing::WithService(&Engine::Services::fonts, &metrics)};
    label->shrinkToFit = true;
    label->text = "Stage clear, stage clear";
    const float width = label->object().GetComponent<Engine::RectTransform>()->canvasRect().width;
    const float plainSize = label->drawnFontSize(width);
    label->font = "DejaVuSansMono";
    EXPECT_LT(label->drawnFontSize(width), plainSize);
}

}  // namespace
