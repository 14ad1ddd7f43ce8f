// The menu, the level grid and the play screen with its popups, laid out on the 1080x1920 canvas.
#include "app/GameScreens.h"

#include <string>

#include "ads/tools/AdvertisementTestPanel.h"
#include "analytics/AnalyticBehaviour.h"
#include "app/GridLayout.h"
#include "app/PageLabel.h"
#include "framework/scene/DebugOnlyObject.h"
#include "framework/services/GDPRManager.h"
#include "framework/services/LocalizedText.h"
#include "game/model/BoardGeometry.h"
#include "game/play/GameplayControl.h"
#include "game/play/PlayArea.h"
#include "game/play/PlayScreenLayout.h"
#include "game/ui/DailyMenuEntry.h"
#include "game/ui/GW_MENU.h"
#include "game/ui/GW_PLAY.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/LanguageEntry.h"
#include "game/ui/LevelButton.h"
#include "game/ui/PageSwipe.h"
#include "game/ui/PopupEndless.h"
#include "game/ui/PopupLeaderboard.h"
#include "game/ui/PopupPause.h"
#include "game/ui/PopupWin.h"
#include "game/ui/TutorialCard.h"
#include "game/uikit/PopupKit.h"
#include "game/uikit/StageClearBanner.h"
#include "game/uikit/UiKit.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/objects/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusFirst.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchTarget.h"
#include "platform/world/World.h"

namespace App {
namespace {

namespace Ui = Game::Ui;

using Engine::Vec2;
using Ui::AddPanelButton;
using Ui::Call;
using Ui::kCentre;
using Ui::Localized;

// Canvas pixels.
constexpr float kTopButtonSize = 150;
// Anchors are fractions of the parent with y running up, so {0, 1} is its top left corner.
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
// Pixels from the anchor corner to the button's matching corner, negative y going down. A 150
// pixel button in the right slot covers 40 to 190 pixels in from the right edge.
constexpr Vec2 kTopLeftSlot{40, -40};
constexpr Vec2 kTopRightSlot{-40, -40};
// Size and gap have to fit the 960 pixel level group together: four buttons and three gaps take 4
// * 210 + 3 * 34 = 942 pixels.
constexpr float kLevelButtonSize = 210;
constexpr float kLinkRow = 180;  // a text that takes presses: as tall as a wide button
constexpr float kLevelButtonGap = 34;
constexpr Engine::Color kGold{1, 0.78f, 0.2f, 1};  // stars

// World layout around the play area (PlayArea.h): one board cell is one unit.
constexpr int kFrameSortingOrder = 0;
constexpr int kRingShadeSortingOrder = 3;  // over the tiles, under the hint dot
constexpr int kBackgroundSortingOrder = -10;
using Game::BoardGeometry;
constexpr Vec2 kViewSize{BoardGeometry::kViewWidth, BoardGeometry::kViewHeight};  // on the reference screen

// Without a parent the canvas object is itself the screen's root, as for the menu and the level
// grid. The play screen passes its own root instead, because that one also holds world pictures
// beside the canvas.
Engine::Object& AddScreenCanvas(Engine::World& world, const char* name, Engine::Object* parent = nullptr) {
    Engine::Object& root = world.CreateObject(name, parent);
    root.AddComponent<Engine::Canvas>();
    return root;
}

// A world picture sized in world units.
Engine::SpriteRenderer& AddWorldPicture(Engine::World& world, Engine::Object& parent, const char* name,
                                        const char* picture, Engine::Vec3 position, Vec2 size, int sortingOrder) {
    // The picture's own size in world units is its pixels over its pixels per unit, and the scale
    // is the wanted size over that. A 200 pixel side at 100 pixels per unit is 2 units long, so a
    // wanted length of 1 gives 1 / 200 * 100 = 0.5. Neither pixel side may be zero, as both are
    // divisors. The two sides scale separately, so the picture stretches to the given size rather
    // than keep its proportions.
    const Engine::Sprite catalogued = Engine::AssetCatalog::Current().GetSprite(picture);
    const Vec2 pixels = catalogued.pixelSize();
    Engine::Object& object = world.CreateObject(name, &parent);
    object.localPosition = position;
    object.localScale = {size.x / pixels.x * catalogued.pixelsPerUnit(), size.y / pixels.y * catalogued.pixelsPerUnit(),
                         1};
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>(catalogued);
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

// A round button no layout sizes, grown to a finger's size on a small canvas (the sound switch by its face).
Engine::Button& FingerSized(Engine::Button& button) {
    // The sound button arrives as a button nested in another button, and then the outer one is
    // what the finger aims at, so the touch target goes there. Any other button gets it on its own
    // object. The button passed in is returned either way, so the call can wrap a builder in
    // place.
    Engine::Object* face = &button.object();
    if (Engine::Object* parent = face->parent(); parent && parent->GetComponent<Engine::Button>()) face = parent;
    face->AddComponent<Engine::TouchTarget>();
    return button;
}

void AddBackground(Engine::Object& screen) { Ui::AddFill(screen, "Background", "background", Engine::Color::White()); }

// The pieces of the decor that the play layout is handed afterwards. The frame and the ring strips
// stay out of it: they keep the positions set from the board's constants.
struct BoardDecor {
    Engine::Object* background = nullptr;
    Engine::Object* targetBackdrop = nullptr;
};

// The board frame under the tiles, and a shade over the border ring: its tiles mirror the opposite
// edge and only show where a dragged line wraps to.
BoardDecor AddBoardDecor(Engine::World& world, Engine::Object& screen) {
    BoardDecor decor;
    decor.background =
        &AddWorldPicture(world, screen, "Background", "background", {0, 0}, kViewSize, kBackgroundSortingOrder)
             .object();
    const Engine::Vec3 board = Game::kBoardPosition;
    constexpr float frame = BoardGeometry::kFrameCells;
    constexpr float across = BoardGeometry::kRingCells, proper = BoardGeometry::kCells;
    AddWorldPicture(world, screen, "BoardFrame", "board_frame", board, {frame, frame}, kFrameSortingOrder);
    const Engine::Color shade = Ui::kNight.WithAlpha(0.55f);
    // Distance from the board's centre to the middle of a ring cell: half the board to reach its
    // edge, then half a cell more. On a board six units across with unit cells that would be 3 +
    // 0.5 = 3.5.
    const float ring = BoardGeometry::kHalfBoard + BoardGeometry::kCellUnits / 2;
    struct Strip {
        const char* name;
        Engine::Vec3 offset;
        Vec2 size;
    };
    // The top and bottom strips run the whole width of the ring and so own its corners, while the
    // side strips span only the board's own cells. If the strips overlapped, a corner would be
    // shaded twice: at 0.55 alpha two layers hide 1 - 0.45 * 0.45, about 0.8, of what is below.
    const Strip strips[] = {{"RingTop", {0, ring}, {across, 1}},
                            {"RingBottom", {0, -ring}, {across, 1}},
                            {"RingLeft", {-ring, 0}, {1, proper}},
                            {"RingRight", {ring, 0}, {1, proper}}};
    for (const Strip& strip : strips)
        AddWorldPicture(world, screen, strip.name, "fade", board + strip.offset, strip.size, kRingShadeSortingOrder)
            .color = shade;
    // Shares the frame's sorting order, which puts it over the background at -10. It is drawn with
    // the level button's picture, tinted.
    Engine::SpriteRenderer& backdrop =
        AddWorldPicture(world, screen, "TargetBackdrop", "level_button", Game::kTargetPicturePosition,
                        {Game::kTargetBackdropSide, Game::kTargetBackdropSide}, kFrameSortingOrder);
    backdrop.color = Ui::kTargetBackdrop;
    decor.targetBackdrop = &backdrop.object();
    return decor;
}

// Reports the screen's first view to analytics (when the analytics settings track screens).
void TrackViews(Engine::Object& screen, const char* screenName) {
    screen.AddComponent<Korvo::AnalyticBehaviour>().screenName = screenName;
}

// Opens the consent dialog, where the player withdraws or gives both consents as easily as at start-up.
// Shown where privacy regulation applies; elsewhere the dialog is not offered.
void AddPrivacyLink(Engine::Object& popup) {
    // Localized hands back the text it was given, so the label can be wired further below.
    Engine::Text& label = Localized(
        Ui::AddLabel(popup, "Privacy", "Privacy settings", 50, kCentre, {0, -280}, {600, kLinkRow}), "pause.privacy");
    // The Button sits on the text's own object, so the text itself has to catch the press.
    label.raycastTarget = true;
    // The manager is looked up at each press and not captured, so it need not exist yet while the
    // popup is built. With no instance the press does nothing.
    label.object().AddComponent<Engine::Button>().onClick.AddListener([] {
        if (Korvo::GDPRManager* consent = Korvo::GDPRManager::Instance()) consent->ShowGdprSeleccionar();
    });
    // Asked once, while the popup is built: a later change of the answer does not show or hide the
    // link. The rows have fixed places, so a hidden link leaves its row empty.
    label.object().SetActive(Korvo::GDPRManager::IsGDPRApplicable());
}

// The language the texts are in; a press moves to the next one.
void AddLanguageEntry(Engine::Object& popup) {
    // Unlike the other captions this one gets no text key here; LanguageEntry is put on the
    // label's own object. The name of a language varies in length, hence shrinkToFit.
    Engine::Text& label = Ui::AddLabel(popup, "Language", "Language: English", 50, kCentre, {0, -480}, {700, kLinkRow});
    label.raycastTarget = true;
    label.shrinkToFit = true;
    auto& entry = label.object().AddComponent<Game::LanguageEntry>();
    label.object().AddComponent<Engine::Button>().onClick.AddListener(Call(entry, &Game::LanguageEntry::NextLanguage));
}

Game::PopupPause& BuildPausePopup(Engine::Object& canvas) {
    // Top to bottom, 20 apart: the title, then six rows as tall as a wide button, so each is a finger's size
    // wherever the buttons are.
    auto& pause = Ui::AddPopup(canvas, "PopupPause", {860, 1240}, &Game::PopupPause::Continue);
    // Rows are placed by their centres, 200 apart and 180 tall. Continue at 120 covers 30 to 210
    // and Levels at -80 covers -170 to 10, which leaves the 20 between them. The last row, at
    // -480, ends at -570, inside the panel's lower edge at -620. Moving or adding a row means
    // shifting those below it and checking the panel's height.
    Engine::Object& popup = pause.object();
    Localized(Ui::AddLabel(popup, "Title", "PAUSED", 110, kCentre, {0, 505}, {700, 150}), "pause.title");
    // The leaderboards' name of the player; a press types a new one.
    Engine::Text& name = Ui::AddLabel(popup, "PlayerName", "", 44, kCentre, {0, 320}, {760, kLinkRow});
    // Made a raycast target for the same reason as the privacy link: the text is the button.
    name.raycastTarget = true;
    name.shrinkToFit = true;
    name.object().AddComponent<Engine::Button>().onClick.AddListener(Call(pause, &Game::PopupPause::EditName));
    pause.tName = &name;
    Localized(AddPanelButton(popup, "Continue", "icon_play", "CONTINUE", 120, Call(pause, &Game::PopupPause::Continue)),
              "pause.continue")
        .object()
        .AddComponent<Engine::FocusFirst>();  // Enter on a pause goes on playing
    Localized(AddPanelButton(popup, "Menu", "icon_levels", "LEVELS", -80, Call(pause, &Game::PopupPause::Menu)),
              "common.levels");
    AddPrivacyLink(popup);
    AddLanguageEntry(popup);
    TrackViews(popup, "Pause");
    // Hidden as the last step, when all its parts are wired, so the popup stays out of sight until
    // something opens it.
    popup.SetActive(false);
    return pause;
}

// PopupWin gets plain pointers to the parts it changes, and several labels start out empty. The
// texts above the buttons are packed closely: the result covers 60 to 104 and the rank 8 to 52, so
// a taller line needs its neighbours moved.
Game::PopupWin& BuildWinPopup(Engine::Object& canvas) {
    auto& win = Ui::AddPopup(canvas, "PopupWin", {900, 1180}, &Game::PopupWin::SelectLevel);
    Engine::Object& popup = win.object();
    // Top to bottom inside the panel: the banner, the title, the day or seed, the stars (a bulb beside
    // them after hints), the moves, the rank in a row of its own, then the buttons.
    Ui::AddStageClearBanner(popup, "Banner", {0, 440}, {820, 256});
    win.tClear = &Localized(Ui::AddLabel(popup, "Clear", "Well done!", 72, kCentre, {0, 285}, {760, 80}), "win.clear");
    win.tName = &Ui::AddLabel(popup, "Name", "", 38, kCentre, {0, 215}, {800, 44});
    win.tStars = &Ui::AddLabel(popup, "Stars", "", 72, kCentre, {0, 148}, {300, 76}, kGold);
    // The stars' label is 300 wide and ends at 150, the bulb is 60 wide and starts at 160, so the
    // two never touch.
    Engine::Image& bulb = Ui::AddImage(popup, "HintMark", "icon_hint", kCentre, {190, 148}, {60, 60});
    bulb.color = kGold;
    bulb.raycastTarget = false;
    // The whole object is handed over, not the image, so the mark can be switched on and off as
    // one.
    win.hintMark = &bulb.object();
    win.tResult = &Ui::AddLabel(popup, "Result", "", 40, kCentre, {0, 82}, {800, 44});
    win.tRank = &Ui::AddLabel(popup, "Rank", "", 38, kCentre, {0, 30}, {800, 44});
    win.ListenForRanks();
    // The buttons are 187 apart and 180 tall, which leaves 7 between them. The lowest, at -479,
    // ends at -569, and the panel ends at -590, so there is no room for a further row.
    win.bNext = &Localized(AddPanelButton(popup, "Next", "icon_next", "NEXT", -105, Call(win, &Game::PopupWin::Next)),
                           "win.next");
    win.bNext->object().AddComponent<Engine::FocusFirst>();  // Enter on a win goes on to the next level
    // This button and Share have the same place, -292, so only one of them may be active at a
    // time. PopupWin holds both pointers to choose between them.
    win.bSelectLevel = &Localized(
        AddPanelButton(popup, "SelectLevel", "icon_levels", "LEVELS", -292, Call(win, &Game::PopupWin::SelectLevel)),
        "common.levels");
    // In the levels button's place after a day's or an endless stage (which are not on the grid).
    win.bShare = &Localized(
        AddPanelButton(popup, "Share", "icon_next", "SHARE", -292, Call(win, &Game::PopupWin::Share)), "win.share");
    win.bMenu = &Localized(AddPanelButton(popup, "Menu", "icon_home", "MENU", -479, Call(win, &Game::PopupWin::Menu)),
                           "win.menu");
    TrackViews(popup, "Win");
    popup.SetActive(false);
    return win;
}

// A caption over a big number, beside the target picture; the play layout places both.
struct Counter {
    Engine::Text* caption = nullptr;
    Engine::Text* number = nullptr;
};

// The number's object is called by the given name and the caption's by that name plus "Caption",
// as in "Stage" and "StageCaption". The zero anchors and offsets are only a start, since the
// layout sets the places.
Counter AddCounter(Engine::Object& canvas, const char* name, const char* caption, const char* captionKey) {
    Counter counter;
    counter.caption = &Localized(
        Ui::AddLabel(canvas, std::string(name) + "Caption", caption, 46, {0, 0}, {0, 0}, {300, 64}), captionKey);
    counter.number = &Ui::AddLabel(canvas, name, "0", 104, {0, 0}, {0, 0}, {300, 130});
    return counter;
}

// The rectangle of the object a component sits on, or null if that object has none.
Engine::RectTransform* RectOf(const Engine::Component& part) {
    return part.object().GetComponent<Engine::RectTransform>();
}

// The day's stage and endless play, under the play button.
Game::DailyMenuEntry& BuildDailyEntries(Engine::Object& root) {
    // The component lives on the menu's root beside GW_MENU, and it has to exist before the
    // buttons, whose actions are bound to it. From top to bottom Daily covers -140 to 40, its
    // status -200 to -140, the streak -260 to -200 and Endless -450 to -270. Play above ends at 60
    // and Leaderboard below starts at -470.
    auto& entry = root.AddComponent<Game::DailyMenuEntry>();
    entry.bDaily = &Ui::Localized(Ui::AddWideButton(root, "Daily", "icon_play", "DAILY", Ui::kCentre, {0, -50},
                                                    Ui::Call(entry, &Game::DailyMenuEntry::Daily)),
                                  "menu.daily");
    entry.tDaily = &Ui::AddLabel(root, "DailyStatus", "", 44, Ui::kCentre, {0, -170}, {900, 60});
    entry.tStreak = &Ui::AddLabel(root, "Streak", "", 44, Ui::kCentre, {0, -230}, {900, 60});
    Ui::Localized(Ui::AddWideButton(root, "Endless", "icon_next", "ENDLESS", Ui::kCentre, {0, -360},
                                    Ui::Call(entry, &Game::DailyMenuEntry::Endless)),
                  "menu.endless");
    // Built after the entries, so that the popup lies over them.
    entry.popupEndless = &Game::BuildPopupEndless(root);
    return entry;
}

}  // namespace

// With a 210 pixel button the number gets 210 - 56 = 154 pixels, 28 free on each side.
constexpr float kLevelNumberInset = 56;  // both sides together

// Fills an object the caller has made, so the grid can keep this function as its template and call
// it for each button. The place set here is provisional: the buttons' group has a GridLayout.
// LevelButton receives pointers to the parts that differ from level to level, and both texts start
// empty.
void BuildLevelButton(Engine::Object& root) {
    root.AddComponent<Engine::RectTransform>().Place(kCentre, {0, 0}, {kLevelButtonSize, kLevelButtonSize});
    root.AddComponent<Engine::Image>(Engine::AssetCatalog::Current().GetSprite("level_button"));
    auto& level = root.AddComponent<Game::LevelButton>();
    root.AddComponent<Engine::Button>().onClick.AddListener(Call(level, &Game::LevelButton::Click));

    // A locked level keeps its number, over the shade, with a small lock under it.
    Engine::Object& lock = Ui::AddStretched(root, "Lock");
    // The shade uses the button's own picture, so it follows the same rounded outline. The lock is
    // added before the number, since later children are drawn over earlier ones.
    Ui::AddFill(lock, "Shade", "level_button", Ui::kShade);
    Ui::AddImage(lock, "Icon", "icon_lock", {0.5f, 0}, {0, 12}, {60, 60}).raycastTarget = false;
    level.oLock = &lock;
    // Inside the button's rounded face: "100" shrinks rather than touch its edges.
    level.tLevel = &Ui::AddLabel(root, "Label", "", 88, kCentre, {0, 6},
                                 {kLevelButtonSize - kLevelNumberInset, kLevelButtonSize}, Ui::kPaper);
    level.tStars = &Ui::AddLabel(root, "Stars", "", 40, {0.5f, 0}, {0, 8}, {kLevelButtonSize, 48}, kGold);
    // Sticks out 14 pixels past the button's corner, well within the 34 pixel gap to the next
    // button. It is no raycast target, so a press on it still reaches the level button.
    Engine::Image& clear = Ui::AddImage(root, "Clear", "icon_cleared", kTopRight, {14, 14}, {78, 78});
    clear.raycastTarget = false;
    level.oClear = &clear.object();
}

ScreenParts BuildMenuScreen(Engine::World& world, const SoundAction& sound) {
    Engine::Object& root = AddScreenCanvas(world, "GW_MENU");
    auto& menu = root.AddComponent<Game::GW_MENU>();
    TrackViews(root, "Main Menu");
    AddBackground(root);
    Ui::AddImage(root, "Title", "title", kCentre, {0, 500}, {1000, 250}).raycastTarget = false;
    Localized(Ui::AddLabel(root, "Tagline", "Slide the rows, loop the tiles", 52, kCentre, {0, 320}, {1000, 80}),
              "menu.tagline");
    Localized(Ui::AddWideButton(root, "Play", "icon_play", "PLAY", kCentre, {0, 150}, Call(menu, &Game::GW_MENU::Play)),
              "menu.play");
    // Made before the menu's popups, which cover it; its action is the leaderboard popup's, made last.
    Engine::Button& leaderboardEntry =
        Localized(Ui::AddWideButton(root, "Leaderboard", "icon_levels", "LEADERBOARD", kCentre, {0, -560}, [] {}),
                  "menu.leaderboard");
    // Comes after the leaderboard button, as this call also builds the endless popup, which has to
    // cover that button.
    Game::DailyMenuEntry& daily = BuildDailyEntries(root);
    leaderboardEntry.onClick.AddListener(Call(Game::BuildPopupLeaderboard(root), &Game::PopupLeaderboard::Open));
    // Filled by position: root, canvas, sound button. Here the root is the canvas, and the fields
    // not listed or set below stay null.
    ScreenParts parts{&root, &root,
                      &FingerSized(Ui::AddSoundButton(root, kTopRight, kTopRightSlot, kTopButtonSize, sound))};
    parts.dailyEntry = &daily;
    root.SetActive(false);
    return parts;
}

ScreenParts BuildLevelGridScreen(Engine::World& world, const SoundAction& sound) {
    Engine::Object& root = AddScreenCanvas(world, "GW_SELECT_LEVEL");
    auto& grid = root.AddComponent<Game::GW_SELECT_LEVEL>();
    TrackViews(root, "Level Select");
    AddBackground(root);
    Ui::AddImage(root, "Title", "title", {0.5f, 1}, {0, -230}, {640, 160}).raycastTarget = false;
    Localized(Ui::AddLabel(root, "Heading", "Choose a level", 64, {0.5f, 1}, {0, -400}, {900, 90}), "levels.heading");

    // Left empty here: the grid adds the buttons, using the template below, and GridLayout places
    // them when the number of children changes.
    Engine::Object& group = Ui::AddRect(root, "LevelGroup", kCentre, {0, 0}, {960, 960});
    auto& layout = group.AddComponent<GridLayout>();
    layout.columns = 4;
    layout.cellSize = {kLevelButtonSize, kLevelButtonSize};
    layout.spacing = {kLevelButtonGap, kLevelButtonGap};
    grid.levelGroup = &group;
    grid.levelButtonTemplate = BuildLevelButton;

    // The swipe, the page label and the two page buttons all work on this one grid, so the page is
    // kept in a single place.
    root.AddComponent<Game::PageSwipe>().grid = &grid;
    auto& pages = root.AddComponent<PageLabel>();
    pages.grid = &grid;
    pages.back = &FingerSized(Ui::AddRoundButton(root, "BackPage", "icon_left", {0.5f, 0}, {-300, 230}, 170,
                                                 Call(grid, &Game::GW_SELECT_LEVEL::BackPage)));
    pages.next = &FingerSized(Ui::AddRoundButton(root, "NextPage", "icon_right", {0.5f, 0}, {300, 230}, 170,
                                                 Call(grid, &Game::GW_SELECT_LEVEL::NextPage)));
    // Measured from the lower edge, like the buttons. The label's middle is 260 + 55 = 315 and
    // theirs is 230 + 85 = 315, so all three are level. Across, the label ends at 180 and the
    // button starts at 300 - 85 = 215.
    pages.label = &Ui::AddLabel(root, "Page", "", 64, {0.5f, 0}, {0, 260}, {360, 110});

    FingerSized(Ui::AddRoundButton(root, "Home", "icon_home", kTopLeft, kTopLeftSlot, kTopButtonSize,
                                   Call(grid, &Game::GW_SELECT_LEVEL::BackToMenu)));
    ScreenParts parts{&root, &root,
                      &FingerSized(Ui::AddSoundButton(root, kTopRight, kTopRightSlot, kTopButtonSize, sound))};
    parts.levelGrid = &grid;
    // Development builds: the ad test panel.
    Engine::Button& adTest = FingerSized(Ui::AddRoundButton(root, "AdTest", "icon_hint", {0.5f, 1}, {0, -80}, 120,
                                                            [&world] { Korvo::OpenAdvertisementTestPanel(world); }));
    adTest.object().AddComponent<Korvo::DebugOnlyObject>();
    root.SetActive(false);
    return parts;
}

// The root is a plain world object here, not a canvas. The board, its decor and the canvas with
// labels, buttons and popups hang under it, so the screen is shown or hidden through one object.
// ScreenParts therefore names two different objects as root and canvas.
ScreenParts BuildPlayScreen(Engine::World& world, const SoundAction& sound) {
    Engine::Object& root = world.CreateObject("GW_PLAY");
    root.AddComponent<Game::GW_PLAY>();
    TrackViews(root, "Play");
    auto& ui = root.AddComponent<Game::GameplayUI>();
    const BoardDecor decor = AddBoardDecor(world, root);

    Engine::Object& canvas = AddScreenCanvas(world, "PlayCanvas", &root);
    // Takes both parents, the root for world pieces and the canvas for controls. The control, the
    // tutorial and the buttons it returns are dereferenced below without a check, so it must
    // supply them.
    const Game::PlayArea area = Game::BuildPlayArea(world, root, canvas);
    Game::GameplayControl& control = *area.control;

    const Counter stage = AddCounter(canvas, "Stage", "LEVEL", "play.level");
    const Counter moves = AddCounter(canvas, "Moves", "MOVES", "play.moves");
    // GameplayUI gets the stage's caption as well as its number, but only the number of the moves;
    // the moves' caption goes to the layout alone.
    ui.tStage = stage.number;
    ui.tStageCaption = stage.caption;
    ui.tMove = moves.number;

    // Not passed through FingerSized, unlike the round buttons of the other screens, because the
    // play layout receives this one's rectangle. The same goes for the sound and help buttons.
    Engine::Button& pause = Ui::AddRoundButton(canvas, "Pause", "icon_pause", kTopLeft, kTopLeftSlot, kTopButtonSize,
                                               Call(ui, &Game::GameplayUI::Pause));
    ScreenParts parts{&root, &canvas, &Ui::AddSoundButton(canvas, kTopRight, kTopRightSlot, kTopButtonSize, sound)};
    // The sound button takes 40 to 190 pixels from the right edge, so an offset of 210 puts this
    // one 20 further in until the layout runs.
    Engine::Button& help = Ui::AddRoundButton(canvas, "Tutorial", "", kTopRight, {-210, -40}, kTopButtonSize,
                                              Call(control, &Game::GameplayControl::ShowTutorialImage));
    Ui::AddLabel(help.object(), "Mark", "?", 96, kCentre, {0, 4}, {kTopButtonSize, kTopButtonSize}, Ui::kPaper);
    Game::AddTargetZoom(canvas, control);
    Game::BuildTutorialCard(*area.tutorial, Call(control, &Game::GameplayControl::CloseTutorialImage));

    auto& layout = root.AddComponent<Game::PlayScreenLayout>();
    // Filled by position, so the order must match the fields of PlayScreenLayout's parts. Many
    // neighbours are pointers of the same type, and the compiler will not notice two of them
    // swapped. Redo, for one, comes last and not beside undo. The sound button's entry is its
    // parent's rectangle, since the button returned sits inside the face.
    layout.parts = {canvas.GetComponent<Engine::Canvas>(),
                    area.board,
                    area.miniBoard,
                    decor.targetBackdrop,
                    decor.background,
                    kViewSize,
                    RectOf(*stage.caption),
                    RectOf(*stage.number),
                    RectOf(*moves.caption),
                    RectOf(*moves.number),
                    RectOf(pause),
                    RectOf(help),
                    parts.soundButton->object().parent()->GetComponent<Engine::RectTransform>(),
                    RectOf(*area.undo),
                    RectOf(*area.replay),
                    RectOf(*area.hint),
                    RectOf(*area.targetButton),
                    RectOf(*area.redo)};

    // The popups go on the canvas after the controls, so that they cover them.
    ui.popupPause = &BuildPausePopup(canvas);
    ui.popupWin = &BuildWinPopup(canvas);
    parts.board = &control;
    ui.control = &control;
    // Set here because BuildWinPopup is given only the canvas and knows no board.
    ui.popupWin->control = &control;
    parts.winPopup = ui.popupWin.get();
    parts.playUi = &ui;
    // The back key does what the pause button does.
    parts.back = Call(ui, &Game::GameplayUI::Pause);
    // Left until the labels and popups are assigned, so a call from the control finds the UI's
    // pointers set.
    control.SetListener(ui);
    root.SetActive(false);
    return parts;
}

}  // namespace App
