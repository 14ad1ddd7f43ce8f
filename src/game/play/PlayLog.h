// The play layer's log lines that tests and the session tools read, worded as they have always been
// logged: the board set-up, the drag, undo and hints. Code and tests both take them from here. All are
// debug lines (a release build prints them only with --log-level debug), but LevelStarted.
#pragma once

#include <string>
#include <string_view>

namespace Game::PlayLog {

// Board set-up.
inline constexpr std::string_view kStagePath = "Path la : ";  // then the stage file's path
inline constexpr std::string_view kStageText = "Text la : ";  // then the stage file's text
// "Start level N data  : " then the stage as read.
inline std::string StageStart(int level) { return "Start level " + std::to_string(level) + " data  : "; }
// The same moment at info level, without the stage (and its solution): "Level N started".
inline std::string LevelStarted(int level) { return "Level " + std::to_string(level) + " started"; }

// Drag.
inline constexpr std::string_view kLineChosen = "MOVE 2.1 :";   // the first movement picked the line
inline constexpr std::string_view kTileWrapped = "HaveChange";  // a tile wrapped through the ring

// Undo.
inline constexpr std::string_view kUndoCount = "ListUndoCount : ";  // then the snapshots kept
inline constexpr std::string_view kUndone = "Undo";
inline constexpr std::string_view kRedone = "Redo";

// Hints.
inline constexpr std::string_view kHintFromLastStep = "Undo last hint ";  // back to the last step shown
inline constexpr std::string_view kHintFromStart = "Undo startGame ";     // the stage restarts for the hint
inline constexpr std::string_view kHintDistance = "Distance = ";          // then the step tile's distance left

}  // namespace Game::PlayLog
