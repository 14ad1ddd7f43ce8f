// Play-screen fixture: temporary assets and stores, the play scene, and scripted drags.
#include "support/GameFixture.h"

#include <cmath>
#include <fstream>

#include "game/audio/AudioManagerBuilder.h"
#include "game/definitions/GameDefine.h"
#include "game/model/LineShift.h"
#include "game/progress/GameManager.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/PopupWin.h"
#include "platform/input/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Testing {

// Columns run along a row in steps of 1 and rows down a column in steps of 3, and neither repeats
// modulo 8 within six cells: column 0 holds 0, 3, 6, 1, 4, 7. Row 1 starts at 3, so no shifted
// line can look unshifted by chance.
Game::BoardModel TestStage::DistinctStart() {
    Game::BoardModel board;
    for (int r = 0; r < Game::kStageSize; ++r)
        for (int c = 0; c < Game::kStageSize; ++c) board.Set(c, r, (c + 3 * r) % 8);
    return board;
}

// Works on a copy, so start stays as the test set it. The steps are applied in list order, which
// matters once a row shift and a column shift cross.
Game::BoardModel TestStage::Target() const {
    Game::BoardModel target = start;
    for (const Game::HintStepModule& step : steps) target.Apply(step);
    return target;
}

// The solution is computed from the start and the steps, so the three cannot disagree in the
// written stage.
std::string TestStage::ToJson() const {
    const auto layout = [](const Game::BoardModel& board) {
        Engine::Json entries = Engine::Json::array();
        // Cells go out as palette positions counted from 1, so colour id 0 is written as 1 and id
        // 7 as 8.
        for (const std::int32_t id : board.Cells()) entries.push_back(id + 1);
        return entries;
    };
    Engine::Json json = Engine::Json::object();
    json["colors"] = {0, 1, 2, 3, 4, 5, 6, 7};
    json["solution"] = layout(Target());
    json["start"] = layout(start);
    json["steps"] = Engine::Json::array();
    for (const Game::HintStepModule& s : steps)
        json["steps"].push_back(
            {{"direction", s.direction}, {"positions", s.positions}, {"row", s.row}, {"column", s.column}});
    return json.dump();
}

namespace {

// The temporary stream closes at the end of its statement, so the text is written out before the
// caller goes on to read it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

GameFixture::GameFixture()
    : resources({dir / "assets", dir / "assets", dir / "user"}),
      shipped({TILELOOP_SOURCE_ASSETS, TILELOOP_SOURCE_ASSETS, dir / "user"}),
      prefs(dir / "user" / "prefs.json") {
    InstallStores(resources);
    // The level and game state are static and outlive a fixture, so both are set again for each
    // test.
    Game::GameManager::SelectLevel(1);
    Game::GameManager::gameState = Game::GameState::MENU;
    stage.start = TestStage::DistinctStart();
    stage.steps = {{"right", 1, 1, 0}, {"down", 2, 0, 3}, {"left", 1, 2, 0}, {"up", 1, 0, 5}};
    WriteStage(1, stage);
}

GameFixture::~GameFixture() = default;

// The installed set keeps the address of the roots, so they must outlive the scope; both callers
// in the fixture pass members declared before it.
void GameFixture::InstallStores(const Engine::Resources& roots) {
    // Dropping the earlier scope first makes the set below start from the world's fakes and not
    // from the stores being replaced.
    stores.reset();
    Engine::Services set = Engine::Services::Current();
    set.resources = &roots;
    set.assets = &catalog;
    set.playerPrefs = &prefs;
    stores.emplace(set);
}

void GameFixture::WriteStage(int level, const TestStage& testStage) {
    WriteStageText(level, "stage" + std::to_string(level) + ".json", testStage.ToJson());
}

// The index gathers entries over calls and is rewritten whole, so stages written earlier stay
// listed.
void GameFixture::WriteStageText(int level, const std::string& fileName, const std::string& json) {
    index["stage" + std::to_string(level)] = fileName;
    WriteFile(dir / "assets" / "stageInfo.json", index.dump());
    // A name containing ".." gets its index entry but no file, so a test can list such a path
    // without writing outside the data folder.
    if (fileName.find("..") == std::string::npos) WriteFile(dir / "assets" / "data" / fileName, json);
}

void GameFixture::StartPlay(int level) {
    Game::BuildMainCamera(world);
    Game::GameDefine& definitions = Game::BuildGameDefine(world);
    Game::BuildAudioManager(world);
    Engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    world.Build([&] {
        Engine::Object& uiObject = world.CreateObject("GameplayUI", &canvas);
        Game::GameplayUI& ui = uiObject.AddComponent<Game::GameplayUI>();
        stageLabel = &world.CreateObject("Stage", &uiObject).AddComponent<Engine::Text>();
        moveLabel = &world.CreateObject("Moves", &uiObject).AddComponent<Engine::Text>();
        winPopup = &world.CreateObject("PopupWin", &uiObject);
        ui.popupWin = winPopup->AddComponent<Game::PopupWin>();
        winPopup->SetActive(false);
        // Labels, as the real screens make them, take no touches.
        stageLabel->raycastTarget = moveLabel->raycastTarget = false;
        ui.tStage = stageLabel;
        ui.tMove = moveLabel;
    });
    Engine::Object& screen = world.CreateObject("PlayScreen");
    area = Game::BuildPlayArea(world, screen, canvas);
    Game::GameplayUI& ui = *Game::GameplayUI::instance;
    area.control->SetListener(ui);
    ui.control = area.control;
    area.control->definitions = &definitions;
    ui.popupWin->control = area.control;
    // The level is chosen and all links between control, screen and popup are set before the frame
    // that starts the controller.
    Game::GameManager::SelectLevel(level);
    Frame();
}

// With a board size of 6 this gives eight colours, indexes 0 and 7 being the border ends. Each
// slot must hold a tile, since the colour is read through its pointer.
std::vector<int> GameFixture::RowColours(int row) const {
    std::vector<int> colours;
    for (int c = 0; c <= Game::kStageSize + 1; ++c) colours.push_back(ColourAt(c, row));
    return colours;
}

std::vector<int> GameFixture::ColumnColours(int column) const {
    std::vector<int> colours;
    for (int r = 0; r <= Game::kStageSize + 1; ++r) colours.push_back(ColourAt(column, r));
    return colours;
}

Engine::Vec2 GameFixture::ScreenOf(Engine::Vec3 worldPoint) const {
    // The camera lookup takes a mutable world, hence the cast in a const method.
    return Engine::Camera::main(const_cast<Engine::World&>(world))->WorldToScreenPoint(worldPoint).xy();
}

Engine::Vec2 GameFixture::ScreenOfSlot(int column, int row) const {
    const Engine::Vec3 board = area.board->position();
    // For size 6 this is 3.5, so column 1 lies 2.5 units left of the board's centre and column 6
    // 2.5 right. Rows count downwards while y grows upwards, so row 1 is at +2.5.
    const float half = (Game::kStageSize + 1) / 2.0f;
    return ScreenOf({board.x + static_cast<float>(column) - half, board.y + half - static_cast<float>(row), 0});
}

void GameFixture::DragAndRelease(int column, int row, Engine::Vec2 cells, int moveFrames) {
    const Engine::Vec2 from = ScreenOfSlot(column, row);
    const float pixelsPerUnit = Engine::Camera::main(world)->pixelsPerWorldUnit();
    // The larger component picks the axis, and a tie goes to the horizontal.
    const Engine::Vec2 axis = std::fabs(cells.x) >= std::fabs(cells.y) ? Engine::Vec2{cells.x >= 0 ? 1.0f : -1.0f, 0}
                                                                       : Engine::Vec2{0, cells.y >= 0 ? 1.0f : -1.0f};
    TouchDown(from);
    Frame();
    const Engine::Vec2 nudge = from + axis * (0.01f * pixelsPerUnit);
    TouchMove(nudge);
    Frame();
    for (int i = 1; i <= moveFrames; ++i) {
        // Travel is measured from the nudge in equal parts: 2 cells over 6 frames reach 1 cell at
        // the third. The release below repeats the last position, so it adds no movement.
        TouchMove(nudge + cells * (pixelsPerUnit * static_cast<float>(i) / static_cast<float>(moveFrames)));
        Frame();
    }
    Frames(4);
    TouchUp(nudge + cells * pixelsPerUnit);
    Frame();
}

void GameFixture::Drag(int column, int row, Engine::Vec2 cells, int moveFrames) {
    DragAndRelease(column, row, cells, moveFrames);
    Settle();
}

void GameFixture::DragStep(const Game::HintStepModule& step) {
    const std::optional<Game::LineShift> shift = Game::FromHintStep(step);
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_TRUE(shift);
    // Whole turns of the line drop out: 8 positions on a size of 6 become 2 cells, and 6 become
    // none, which needs no drag.
    const float cells = static_cast<float>(step.positions % Game::kStageSize);
    if (cells == 0) return;
    switch (shift->direction) {
        // Starting from column 1 at -2.5, five cells end at +2.5, inside the 3-unit clamp; from
        // column 3 they would end at 4.5.
        case Game::ShiftDirection::Right:
            Drag(1, step.row, {cells, 0});
            break;
        case Game::ShiftDirection::Left:
            Drag(6, step.row, {-cells, 0});
            break;
        case Game::ShiftDirection::Down:
            Drag(step.column, 1, {0, -cells});
            break;
        case Game::ShiftDirection::Up:
            Drag(step.column, 6, {0, cells});
            break;
    }
}

void GameFixture::Press(Engine::Button& button) {
    TapScreen(button.object().GetComponent<Engine::RectTransform>()->screenRect().center());
}

}  // namespace Testing
