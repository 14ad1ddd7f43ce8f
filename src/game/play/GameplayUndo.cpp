// Undo snapshots of the board's colours, undo and replay.
#include "ads/AdvertisementManager.h"
#include "game/audio/AudioManager.h"
#include "game/play/GameplayControl.h"
#include "game/progress/GameManager.h"
#include "platform/log/Log.h"

namespace Game {

// Copies the colour of each cell, border ring included, so Restore needs no separate mirroring
// pass. Undo steps and the hint checkpoint both use it.
UndoModule GameplayControl::Snapshot() const {
    UndoModule snapshot(GameBoard.columns(), GameBoard.rows());
    for (int i = 0; i < GameBoard.columns(); ++i)
        for (int j = 0; j < GameBoard.rows(); ++j)
            if (const Block* tile = GameBoard(i, j).get()) snapshot.Values(i, j) = tile->colorId();
    return snapshot;
}

// Only colours change; the tile objects stay where they are.
void GameplayControl::Restore(const UndoModule& snapshot) {
    // The smaller of the two sizes bounds the copy, so a snapshot of another board size cannot
    // index outside either grid.
    const int columns = std::min(GameBoard.columns(), snapshot.Values.columns());
    const int rows = std::min(GameBoard.rows(), snapshot.Values.rows());
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            if (Block* tile = GameBoard(i, j).get()) tile->SetColorId(snapshot.Values(i, j));
}

// Runs from InitMove when the last step was not a move, and from Release after a counted one, so
// the list then ends with the current board.
void GameplayControl::CreateUndo() {
    listUndo.push_back(Snapshot());
    if (!bUndo) return;
    bUndo->interactable = true;
    if (auto* picture = bUndo->object().GetComponent<Engine::Image>(); picture && picture->color.a < 1)
        picture->color = Engine::Color::White();
}

void GameplayControl::Undo() {
    if (GameManager::gameState != GameState::PLAYING) return;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(AudioClipType::SE_Enter);
    Engine::Log::Info("ListUndoCount : " + std::to_string(listUndo.size()));
    // After a move the newest snapshot is the board as it is now.
    if (lastStepIsMove && !listUndo.empty()) listUndo.pop_back();
    // After two moves from S0 the list is S0, S1, S2: the pop above drops S2, S1 is restored and
    // popped, and S0 stays for the next undo.
    if (!listUndo.empty()) {
        Engine::Log::Info("Undo");
        Restore(listUndo.back());
        listUndo.pop_back();
        // The restored board has left the list; with this flag false, the next InitMove pushes it
        // again as the drag's starting point.
        lastStepIsMove = false;
    }
    if (bUndo) bUndo->interactable = !listUndo.empty();
}

void GameplayControl::Replay() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(AudioClipType::SE_Enter);
    StartNewGame();
    Korvo::AdvertisementManager::ShowInterstitial(GameManager::currentLevel, {}, Korvo::InterstitialKind::LoseZone);
}

}  // namespace Game
