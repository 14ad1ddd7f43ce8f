// [Utilities] Divisors, CSV rows, JSON text, text helpers, files, pointer state, objects and geometry.
#include "framework/utilities/Utilities.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/core/ParamMap.h"
#include "platform/input/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using Korvo::Utilities;
using Rows = std::vector<std::vector<std::string>>;

TEST(UtilitiesTest, GreatestCommonDivisor) {
    struct Case {
        int a, b, gcd;
    };
    // The result is positive whatever the signs: -4 and 6 give 2, and two zeros give 1, so a
    // caller can divide by it. INT32_MIN is listed because its magnitude, 2147483648, does not fit
    // an int. 1080 and 1920 share 120, which leaves 9 to 16.
    const Case cases[] = {{12, 18, 6}, {18, 12, 6}, {7, 5, 1}, {6, 6, 6},  {1080, 1920, 120},
                          {1, 9, 1},   {0, 5, 5},   {0, 0, 1}, {-4, 6, 2}, {INT32_MIN, 2, 2}};
    for (const Case& c : cases) EXPECT_EQ(Utilities::GCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(UtilitiesTest, CsvRowsSplitAtLineFeedsAndDelimiters) {
    struct Case {
        const char* text;
        char delimiter;
        Rows rows;
    };
    // Each line feed starts another row and each delimiter another cell, so a row with two
    // delimiters has three cells even if the outer ones are empty. Empty text is therefore one row
    // with one empty cell, not zero rows.
    const Case cases[] = {
        {"a,b,c\n1,2,3", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a;b\r\nc;d\r\n", ';', {{"a", "b"}, {"c", "d"}, {""}}},  // CR dropped; the final line feed ends an empty row
        {"", ',', {{""}}},
        {",x,", ',', {{"", "x", ""}}},
        {"one cell", ',', {{"one cell"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::ParseCSVFile(c.text, c.delimiter), c.rows) << c.text;
}

TEST(UtilitiesTest, JsonTextOfNestedValuesWithAndWithoutQuoteEscapes) {
    Korvo::ParamMap inner{{"ok", true}, {"n", 3}, {"ratio", 0.5}};
    // The keys go in as name, list, inner and come out as inner, list, name: the text follows key
    // order and not the order of insertion. An empty std::any stands for null.
    Korvo::ParamMap data{{"name", std::string("Tile \"loop\"")},
                         {"list", std::vector<std::any>{1, std::string("two"), false, std::any()}},
                         {"inner", inner}};
    EXPECT_EQ(Utilities::ConvertToJsonString(data),
              R"({"inner":{"n":3,"ok":true,"ratio":0.5},"list":[1,"two",false,null],"name":"Tile \"loop\""})");
    // With true, every quote in the output gets a backslash, so the text can be placed inside
    // another quoted string.
    EXPECT_EQ(Utilities::ConvertToJsonString(inner, true), R"({\"n\":3,\"ok\":true,\"ratio\":0.5})");
    // A type without a JSON form throws, so a wrong value cannot slip into the text unnoticed.
    EXPECT_THROW(Utilities::ConvertToJsonString(std::any(Engine::Vec2{1, 2})), std::invalid_argument);
}

TEST(UtilitiesTest, TextHelpers) {
    EXPECT_EQ(Utilities::CharToLower('Q'), 'q');
    EXPECT_EQ(Utilities::CharToLower('q'), 'q');
    // '[' follows 'Z' and '@' precedes 'A' in ASCII, so these two catch a range check that is off
    // by one at either end.
    EXPECT_EQ(Utilities::CharToLower('['), '[');
    EXPECT_EQ(Utilities::CharToLower('@'), '@');
    EXPECT_EQ(Utilities::CalculateMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utilities::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utilities::CalculateMD5Hash("\xC3\xA9"), Utilities::CalculateMD5Hash("??"));  // bytes past ASCII
    // Both curves are cubic at this point: 0.5 cubed is 0.125, and easing out mirrors it as 1 -
    // 0.125 = 0.875.
    EXPECT_FLOAT_EQ(Utilities::EaseIn(0.5f), 0.125f);
    EXPECT_FLOAT_EQ(Utilities::EaseOut(0.5f), 0.875f);
    int a = 1, b = 2;
    Utilities::SwapValue(a, b);
    EXPECT_EQ(a * 10 + b, 21);
}

TEST(UtilitiesTest, FileSearches) {
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir / "a/b");
    // Files sit at three depths, so a search that stops at the top folder or one level down would
    // miss some.
    for (const char* name : {"a/one.json", "a/b/two.json", "a/b/notes.txt", "top.json"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(Utilities::FindFile("two.json", dir.path()), dir / "a/b/two.json");
    EXPECT_EQ(Utilities::FindFile("missing.json", dir.path()), std::nullopt);
    // A folder that does not exist counts as nothing found and does not throw.
    EXPECT_EQ(Utilities::FindFile("x", dir / "no-such-folder"), std::nullopt);
    // The result must come sorted by path, since the file system promises no order when a folder
    // is listed.
    EXPECT_EQ(Utilities::GetFilesRecursively(dir.path(), "*.json"),
              (std::vector<std::filesystem::path>{dir / "a/b/two.json", dir / "a/one.json", dir / "top.json"}));
    // The question mark takes exactly one character: two.json fits, while top.json fails at its
    // third letter.
    EXPECT_EQ(Utilities::GetFilesRecursively(dir.path(), "t?o.*").size(), 1u);
    // Without a pattern all four files count, but the folders a and a/b do not.
    EXPECT_EQ(Utilities::GetFilesRecursively(dir.path()).size(), 4u);
}

TEST(UtilitiesTest, RotateAndTextures) {
    // A positive angle turns counterclockwise and is in degrees. The tolerance is needed because a
    // quarter turn is not exact in floats.
    const Engine::Vec2 r = Utilities::Rotate({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    const Korvo::Texture2D t = Utilities::CreateTexture(3, 2, Engine::Color::Black());
    EXPECT_EQ(t.width() * t.height(), 6);
    // (2, 1) is the last pixel of a 3x2 texture, so the fill must have reached the end.
    EXPECT_EQ(t.GetPixel(2, 1), Engine::Color::Black());
    const auto now = Utilities::SystemTimeInMilliseconds();
    EXPECT_GT(now, 1'700'000'000'000);  // after November 2023
}

class UtilitiesWorldTest : public Testing::WorldFixture {};

TEST_F(UtilitiesWorldTest, ScreenAndCameraSizes) {
    // Half of 1080x1920 on both axes, which is why both scales are 0.5.
    world.screenSize = {540, 960};
    EXPECT_FLOAT_EQ(Utilities::XScale(world), 0.5f);
    EXPECT_FLOAT_EQ(Utilities::YScale(world), 0.5f);
    EXPECT_EQ(Utilities::WorldHeight(world), 0);  // no main camera
    Engine::Object& cameraObject = world.CreateObject("Camera");
    // The tag is what makes this the main camera; before it exists the height is 0.
    cameraObject.tag = Engine::Camera::kMainCameraTag;
    // The orthographic size is half the visible height, so the height is 2 * 8 = 16 and the width
    // 16 * 540 / 960 = 9.
    cameraObject.AddComponent<Engine::Camera>().orthographicSize = 8;
    EXPECT_FLOAT_EQ(Utilities::WorldHeight(world), 16);
    EXPECT_FLOAT_EQ(Utilities::WorldWidth(world), 9);
}

TEST_F(UtilitiesWorldTest, PointerStates) {
    const Engine::Input& input = world.input();
    EXPECT_TRUE(Utilities::MouseNone(input));
    EXPECT_EQ(Utilities::MousePosition(input), Engine::Vec2{});
    // Touches are checked only after the next Frame(). MouseDown and MouseUp each hold for a
    // single frame: one frame later the finger still rests but MouseDown is false, and one frame
    // after the release MouseNone is true again.
    TouchDown({10, 20});
    Frame();
    EXPECT_TRUE(Utilities::MouseDown(input));
    EXPECT_FALSE(Utilities::MouseNone(input));
    EXPECT_EQ(Utilities::MousePosition(input), (Engine::Vec2{10, 20}));
    Frame();
    EXPECT_FALSE(Utilities::MouseDown(input));
    TouchUp({10, 20});
    Frame();
    EXPECT_TRUE(Utilities::MouseUp(input));
    Frame();
    EXPECT_TRUE(Utilities::MouseNone(input));
}

TEST_F(UtilitiesWorldTest, ObjectsCanvasesAndPositions) {
    Engine::Object& canvas = world.CreateObject("Canvas");
    Engine::Canvas& root = canvas.AddComponent<Engine::Canvas>();
    Engine::Object& a = world.CreateObject("A", &canvas);
    auto& rectA = a.AddComponent<Engine::RectTransform>();
    rectA.Place({0.5f, 0.5f}, {100, 0}, {50, 50});
    Engine::Object& b = world.CreateObject("B", &canvas);
    auto& rectB = b.AddComponent<Engine::RectTransform>();
    rectB.Place({0.5f, 0.5f}, {-20, 40}, {80, 80});
    auto& image = b.AddComponent<Engine::Image>();
    EXPECT_EQ(Utilities::GetCanvas(b), &root);
    // The canvas was given no camera, so the answer is null although a canvas was found.
    EXPECT_EQ(Utilities::GetCanvasCamera(b), nullptr);
    // Both rectangles share the parent and the centre anchor, so the answer is simply the position
    // of A; B's own (-20, 40) plays no part.
    EXPECT_EQ(Utilities::SwitchToRectTransform(rectA, rectB), (Engine::Vec2{100, 0}));  // B moved onto A
    Utilities::SetAlpha(image, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);

    // A grandchild of the canvas, so the SetLayer checks show whether the order travels further
    // down than direct children.
    Engine::Object& sprite = world.CreateObject("Sprite", &b);
    auto& renderer = sprite.AddComponent<Engine::SpriteRenderer>();
    // With false only the canvas itself changes; the default also reaches the renderers below it.
    Utilities::SetLayer(canvas, 7, false);
    EXPECT_EQ(root.sortingOrder, 7);
    EXPECT_EQ(renderer.sortingOrder, 0);
    Utilities::SetLayer(canvas, 9);
    EXPECT_EQ(renderer.sortingOrder, 9);

    Utilities::DestroyAllChildren(canvas);
    // The children are checked only after a frame has passed, and the canvas itself must outlive
    // them.
    Frame();
    EXPECT_TRUE(canvas.children().empty());
    EXPECT_NE(world.Find("Canvas"), nullptr);
}

// Off Android the call only logs its name and the number of arguments, so shared code can make it
// without a platform check.
TEST_F(UtilitiesWorldTest, CallExternalAndroidSaysThereIsNoActivity) {
    Utilities::CallExternalAndroid("showToast", {std::string("hi")});
    EXPECT_TRUE(
        log.Contains("Utilities.CallExternalAndroid(showToast, 1 arguments): there is no Android activity here"));
}

}  // namespace
