// Win popup: the recorded result when it opens, and its three actions.
#include "game/ui/PopupWin.h"

#include "framework/core/MessageManager.h"
#include "framework/core/SolveMessages.h"
#include "game/audio/AudioManager.h"
#include "game/daily/DailyRecord.h"
#include "game/daily/GeneratedPlay.h"
#include "game/daily/GeneratedStages.h"
#include "game/definitions/GameDefine.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "game/ui/GW_SELECT_LEVEL.h"
#include "game/ui/ResultText.h"
#include "game/ui/UiSound.h"
#include "game/uikit/LocalizedTexts.h"
#include "game/windows/WindowManager.h"
#include "platform/objects/Object.h"
#include "platform/services/IShareService.h"

namespace Game {
namespace {

// Shows the finished solve each time the popup opens and carries out its buttons. OnEnable reads
// the last result and the current generated stage, so both have to be in place before the popup is
// activated. Whether a generated stage is current decides which buttons show, where the best
// result comes from and what NEXT does. The rank arrives on its own by message and is stored with
// its level; ShowRank runs both on opening and on arrival, so either may come first.
constexpr float kShareToastSeconds = 2.5f;

}  // namespace

void PopupWin::OnEnable() {
    ShowResult();
    ShowRank();
    const std::optional<GeneratedStageInfo>& generated = GeneratedPlay::Current();
    if (tName) tName->text = GeneratedPlay::Caption();
    // LEVELS and SHARE are switched by opposite conditions, so exactly one of the two is active.
    if (bSelectLevel) bSelectLevel->object().SetActive(!generated);
    if (bShare) bShare->object().SetActive(generated.has_value());
    if (generated) {
        // Set again on each opening, which also turns the button back on after Next disabled it
        // for the previous endless stage.
        if (bNext) bNext->interactable = generated->kind == GeneratedKind::Endless;
        return;
    }
    if (bNext) bNext->interactable = GameManager::HasNextLevel(GameDefine::totalLevels());
}

void PopupWin::ShowResult() {
    const std::optional<LevelResult> result = GameManager::lastResult;
    if (tStars) tStars->text = result ? StarText(result->stars) : std::string();
    if (hintMark) hintMark->SetActive(result && result->hinted);
    if (!tResult) return;
    // Generated stages keep their best apart from the shipped levels, whose results are looked up
    // by level number.
    const std::optional<LevelResult> best =
        GeneratedPlay::Current() ? GeneratedPlay::Best() : GameManager::bestResults.Best(GameManager::currentLevel);
    // With no stored best, the result stands in for it. ResultLine adds the best only when it has
    // fewer moves, so that part is then left out.
    tResult->text = result ? ResultLine(*result, best.value_or(*result)) : std::string();
}

// To be called once per popup, as OnDestroy removes the observer once. It is not tied to OnEnable,
// because a rank told before the popup opens would then be lost.
void PopupWin::ListenForRanks() {
    Korvo::MessageManager::main().AddObserver(Korvo::SolveMessages::kRank, _rankObserver);
}

// The observer points at this popup, so it has to be removed before the popup is gone.
void PopupWin::OnDestroy() { Korvo::MessageManager::main().RemoveObserver(Korvo::SolveMessages::kRank, _rankObserver); }

void PopupWin::OnRank(const Korvo::Message& message) {
    namespace Solved = Korvo::SolveMessages;
    const auto level = message.data ? Korvo::ParamAs<int>(*message.data, Solved::kLevelKey) : std::nullopt;
    const auto rank = message.data ? Korvo::ParamAs<int>(*message.data, Solved::kRankKey) : std::nullopt;
    // A message without both numbers is ignored whole, so _rank and _rankLevel always belong
    // together.
    if (!level || !rank) return;
    _rankLevel = *level;
    _rank = *rank;
    ShowRank();
}

void PopupWin::ShowRank() {
    // A generated stage is ranked under its own level id.
    const int level = GeneratedPlay::Current() ? GeneratedPlay::LevelId() : GameManager::currentLevel;
    // A rank for another level, such as a late reply for the one before, leaves the text empty.
    // The test for 0 is needed because _rankLevel starts at 0: a level id of 0 would match it and
    // show a rank nobody sent.
    if (tRank) tRank->text = level != 0 && _rankLevel == level ? RankLine(_rank) : std::string();
}

void PopupWin::Next() {
    PlayEnterSound();
    // A generated stage returns inside this block and never reaches GoToNextLevel, so playing one
    // does not move the current level on.
    if (const std::optional<GeneratedStageInfo>& generated = GeneratedPlay::Current()) {
        GeneratedStages* stages = GeneratedStages::instance.get();
        if (generated->kind != GeneratedKind::Endless || !stages) return;
        // Disabled at once so that a second press cannot ask for another stage while this one is
        // being built.
        if (bNext) bNext->interactable = false;  // the board opens with the next stage once it is built
        // The next seed is worked out from the current one, so the same starting seed leads
        // through the same run of seeds. The difficulty carries over.
        stages->PlayEndless(NextEndlessSeed(generated->seed), generated->difficulty);
        return;
    }
    GameManager::GoToNextLevel();
    if (GameplayControl* board = control.get()) board->StartNewGame();
    if (AudioManager* audio = AudioManager::instance()) audio->PlayMusic(AudioClipType::BGM_InGame);
    object().SetActive(false);
}

void PopupWin::Share() {
    PlayEnterSound();
    const std::optional<GeneratedStageInfo>& generated = GeneratedPlay::Current();
    const std::optional<LevelResult> result = GameManager::lastResult;
    if (!generated || !result) return;
    // The streak is counted for the stage's own date. Other kinds pass 0, which makes ShareText
    // leave the streak line out.
    const int streak =
        generated->kind == GeneratedKind::Daily ? SolvedStreak(DailyRecord::LoadResults(), generated->date) : 0;
    Engine::IShareService& share = Engine::IShareService::Current();
    // The callback holds its own copy of showToast and nothing of this popup, so it can still
    // report the outcome after the popup has closed.
    share.ShareText(ShareText(GeneratedPlay::Caption(), *result, streak, share.PlayAddress()),
                    [toast = showToast](Engine::ShareOutcome outcome) {
                        // A cancelled share gets no toast, as the player chose that outcome.
                        if (!toast || outcome == Engine::ShareOutcome::Cancelled) return;
                        const std::string text = outcome == Engine::ShareOutcome::Shared
                                                     ? Ui::TextOf("share.shared", "Result shared")
                                                 : outcome == Engine::ShareOutcome::Copied
                                                     ? Ui::TextOf("share.copied", "Result copied: paste it to a friend")
                                                     : Ui::TextOf("share.failed", "The result could not be shared");
                        toast(text, kShareToastSeconds);
                    });
}

// MENU opens the menu itself (with the day's stage and endless play); LEVELS is the grid.
void PopupWin::Menu() {
    PlayEnterSound();
    GameManager::gameState = GameState::MENU;
    WindowManager::OpenWindow(WindowName::GW_MENU);
    object().SetActive(false);
}

void PopupWin::SelectLevel() {
    PlayEnterSound();
    GameManager::gameState = GameState::SELECT_LEVEL;
    WindowManager::OpenWindow(WindowName::GW_SELECT_LEVEL);
    // Levels count from 1 and pages from 0, hence the - 1. If a page held 20 levels, level 20
    // would give 19 / 20 = page 0 and level 21 would give page 1.
    if (GW_SELECT_LEVEL* levels = grid.get())
        levels->SetLevelPage((GameManager::dataSave.levelMax.GetValue() - 1) / GW_SELECT_LEVEL::levelsPerPage);
    object().SetActive(false);
}

}  // namespace Game
