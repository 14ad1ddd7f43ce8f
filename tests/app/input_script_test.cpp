// Input script: the text format, its errors by line, and feeding events on their frames.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "platform/world/World.h"
#include "support/TempDir.h"

#include <fstream>

namespace {

using App::InputScript;
using App::ScriptAction;
using App::ScriptEvent;

// Covers what the format tolerates: comment and blank lines, leading spaces, tabs between fields,
// a trailing comment, a CRLF ending and a last line without a newline. Two events may share a
// frame, here 12, and they keep the order of the text.
TEST(InputScript, ReadsEventsCommentsAndBlankLines) {
    const auto parsed = InputScript::Parse(
        "# a drag to the right\n"
        "\n"
        "10 down 300 900\n"
        "  11\tmove 420.5 900   # halfway\n"
        "12 up 420.5 -3\r\n"
        "12 down 1 2");
    ASSERT_TRUE(parsed) << parsed.error;
    const std::vector<ScriptEvent> expected{{10, ScriptAction::Down, {300, 900}},
                                            {11, ScriptAction::Move, {420.5f, 900}},
                                            {12, ScriptAction::Up, {420.5f, -3}},
                                            {12, ScriptAction::Down, {1, 2}}};
    EXPECT_EQ(parsed.script.events(), expected);
    EXPECT_EQ(parsed.script.lastFrame(), 12);
}

TEST(InputScript, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 press 3 4", "line 1: unknown action 'press' (use down, move or up)"},
        {"# c\n1 down 3", "line 2: expected '<frame> down|move|up <x> <y>', got '1 down 3'"},
        {"1 down 3 4 5", "line 1: expected '<frame> down|move|up <x> <y>', got '1 down 3 4 5'"},
        {"\n\n-1 down 3 4", "line 3: bad frame number '-1'"},
        {"x down 3 4", "line 1: bad frame number 'x'"},
        {"2.5 down 3 4", "line 1: bad frame number '2.5'"},
        {"1 down 3px 4", "line 1: bad coordinates '3px 4'"},
        {"1 down nan 4", "line 1: bad coordinates 'nan 4'"},
        {"1 down 3 inf", "line 1: bad coordinates '3 inf'"},
        {"5 down 1 1\n4 up 1 1", "line 2: frame 4 comes after frame 5"},
        {"1 DOWN 3 4", "line 1: unknown action 'DOWN' (use down, move or up)"},
        // Quoted text is escaped and cut, so a bad line cannot drive the terminal.
        {"1 \x1b[2J\x1b[31mdown 3 4", "line 1: unknown action '\\x1b[2J\\x1b[31mdown' (use down, move or up)"},
        {"1 down 3\x07 4", "line 1: bad coordinates '3\\x07 4'"},
    };
    for (const Case& c : cases) {
        const auto parsed = InputScript::Parse(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // A failed parse gives no events at all, even where an earlier line was good, as in the
        // script whose frame 5 is followed by frame 4.
        EXPECT_TRUE(parsed.script.events().empty());
    }
}

TEST(InputScript, ALongBadLineIsQuotedShort) {
    // An unknown action of 100000 bytes is cut to its first 80, and the message gives the rest as
    // a count: 100000 - 80 = 99920. The error stays under 200 bytes however long the line is.
    const auto parsed = InputScript::Parse("1 " + std::string(100000, 'x') + " 3 4");
    EXPECT_FALSE(parsed);
    EXPECT_LT(parsed.error.size(), 200u);
    EXPECT_TRUE(parsed.error.ends_with("...[+99920 bytes]' (use down, move or up)")) << parsed.error;
}

TEST(InputScript, MissingOrOversizedFileIsAnError) {
    const auto loaded = InputScript::Load("/nonexistent/touches.txt");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error, "cannot read input script '/nonexistent/touches.txt'");

    TestSupport::TempDir dir;
    const std::string path = (dir / "touches.txt").string();
    std::string line = "1 down 3 4\n";
    {
        std::ofstream out(path, std::ios::binary);
        // `written` holds the size before the next line, so the loop stops once the file has
        // passed the limit, by at most one 11-byte line. Binary mode keeps the newline one byte,
        // which the count relies on, and the block closes the stream so that all of it is on disk
        // before Load.
        for (std::size_t written = 0; written <= InputScript::kMaxBytes; written += line.size()) out << line;
    }
    const auto oversized = InputScript::Load(path);
    EXPECT_FALSE(oversized);
    EXPECT_EQ(oversized.error, path + ": larger than " + std::to_string(InputScript::kMaxBytes) + " bytes");
    // The temporary stream truncates the oversized file and closes at the end of the statement, so
    // Load then finds just two lines at the same path.
    std::ofstream(path, std::ios::binary) << line << line;
    EXPECT_EQ(InputScript::Load(path).script.events().size(), 2u);
}

TEST(InputScript, FeedsEachEventBeforeTheUpdateOfItsFrame) {
    auto parsed = InputScript::Parse("1 down 100 200\n2 move 150 200\n4 up 150 200\n");
    ASSERT_TRUE(parsed);
    InputScript script = std::move(parsed.script);
    Engine::World world;
    std::vector<Engine::TouchPhase> phases;
    for (int frame = 0; frame < 6; ++frame) {
        // Feeding comes before Step, so an event is part of the update of its own frame; fed after
        // it, the touch would show one frame late.
        script.Feed(frame, world.input());
        world.Step(1.0f / 60.0f);
        if (world.input().touchCount() == 1)
            phases.push_back(world.input().GetTouch(0).phase);
        else
            phases.push_back(Engine::TouchPhase::Canceled);  // stands for "no touch"
    }
    using P = Engine::TouchPhase;
    // Frame by frame: nothing at 0, the press at 1, the move at 2, a still finger at 3 where the
    // script has no event, the release at 4, and no touch left at 5.
    EXPECT_EQ(phases, (std::vector<P>{P::Canceled, P::Began, P::Moved, P::Stationary, P::Ended, P::Canceled}));
    EXPECT_EQ(world.input().mousePosition(), (Engine::Vec2{150, 200}));
    EXPECT_TRUE(script.finished());
}

// Canvas points mean the same place in any window: the 540x960 window's centre is the canvas's centre.
TEST(InputScript, CanvasPointsAreScaledToTheWindowAsTheCanvasesAre) {
    struct Case {
        Engine::Vec2 screen, expected;
    };
    // The 1080x1920 screen leaves the point as it is. In the 540x960 one it is halved to 270, 480,
    // and in the 2160x3840 one doubled to 1080, 1920.
    for (const Case c :
         {Case{{1080, 1920}, {540, 960}}, Case{{540, 960}, {270, 480}}, Case{{2160, 3840}, {1080, 1920}}}) {
        auto parsed = InputScript::Parse("0 down 540 960\n");
        ASSERT_TRUE(parsed);
        InputScript script = std::move(parsed.script);
        Engine::Input input;
        script.Feed(0, input, c.screen);
        input.BeginFrame();
        EXPECT_EQ(input.mousePosition(), c.expected) << c.screen.x;
    }
}

// Frames 1 and 3 were never fed on their own; a single call for frame 10 must still use up both
// events, so a caller that skips frames loses none of the input.
TEST(InputScript, FeedingLateDeliversEverythingDue) {
    auto parsed = InputScript::Parse("1 down 1 1\n3 move 2 2\n");
    ASSERT_TRUE(parsed);
    InputScript script = std::move(parsed.script);
    Engine::World world;
    script.Feed(10, world.input());
    EXPECT_TRUE(script.finished());
}

}  // namespace

// Feed hands over the keys and BeginFrame makes them the current frame's presses, so the two are
// called in that order. Keys sharing a frame keep their order in the text, and the shift+ prefix
// marks only its own key: Escape is reported without it, Left with it.
TEST(InputScriptKeys, KeyLinesReachTheInputInTheirFrame) {
    const auto parsed =
        App::InputScript::Parse("2 key escape\n2 key shift+left # shift\n4 key h\n5 key enter\n5 key space\n");
    ASSERT_TRUE(parsed) << parsed.error;
    App::InputScript script = parsed.script;
    Engine::Input input;
    script.Feed(1, input);
    input.BeginFrame();
    EXPECT_TRUE(input.keysDown().empty());
    script.Feed(2, input);
    input.BeginFrame();
    EXPECT_EQ(input.keysDown(),
              (std::vector<Engine::KeyPress>{{Engine::Key::Escape, false}, {Engine::Key::Left, true}}));
    input.BeginFrame();
    EXPECT_TRUE(input.keysDown().empty());  // each press is seen in one frame
    script.Feed(4, input);
    input.BeginFrame();
    EXPECT_EQ(input.keysDown(), (std::vector<Engine::KeyPress>{{Engine::Key::H, false}}));
    script.Feed(5, input);
    input.BeginFrame();
    EXPECT_EQ(input.keysDown(),
              (std::vector<Engine::KeyPress>{{Engine::Key::Enter, false}, {Engine::Key::Space, false}}));

    // Refused in turn: an unknown key name, a prefix with no key, a frame that is no number, a
    // held key other than shift, keyup without a key, and a word too many.
    for (const char* bad : {"1 key tab", "1 key shift+", "x key h", "1 keydown ctrl", "1 keyup", "1 keydown shift x"})
        EXPECT_FALSE(App::InputScript::Parse(bad)) << bad;
}

// Shift held between keydown and keyup: the keys between count as pressed with it, and the input says
// it is held in the frames between.
TEST(InputScriptKeys, ShiftIsHeldFromKeydownToKeyup) {
    // Order within a frame counts. In frame 1 shift goes down before left, so left is already
    // shifted; in frame 3 it is released before left, so that press is plain and shiftHeld is
    // false by the time the frame reads it.
    const auto parsed = App::InputScript::Parse("1 keydown shift\n1 key left\n2 key left\n3 keyup shift\n3 key left\n");
    ASSERT_TRUE(parsed) << parsed.error;
    App::InputScript script = parsed.script;
    Engine::Input input;
    const std::vector<Engine::KeyPress> held{{Engine::Key::Left, true}};
    script.Feed(1, input);
    input.BeginFrame();
    EXPECT_TRUE(input.shiftHeld());
    EXPECT_EQ(input.keysDown(), held);
    script.Feed(2, input);
    input.BeginFrame();
    EXPECT_TRUE(input.shiftHeld());
    EXPECT_EQ(input.keysDown(), held);
    script.Feed(3, input);
    input.BeginFrame();
    EXPECT_FALSE(input.shiftHeld());
    EXPECT_EQ(input.keysDown(), (std::vector<Engine::KeyPress>{{Engine::Key::Left, false}}));
}
