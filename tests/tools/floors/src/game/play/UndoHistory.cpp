// A board file that reaches a screen's popup: play/ stands below ui/.
#include "game/play/UndoHistory.h"
#include "game/model/BoardModel.h"
#include "game/ui/PopupQuit.h"
