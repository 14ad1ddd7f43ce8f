// The top of the game may include what it stands on.
#include "framework/popups/KorvoToast.h"
#include "game/play/UndoHistory.h"
#include "game/uikit/PopupKit.h"
