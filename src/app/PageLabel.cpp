// Page indicator of the level grid; rewrites its text only when the page changes.
#include "app/PageLabel.h"

#include <string>

#include "game/ui/GW_SELECT_LEVEL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace App {

void PageLabel::LateUpdate() {
    const Game::GW_SELECT_LEVEL* shown = grid.get();
    if (!shown) return;
    const int page = shown->levelPage();
    const int pages = Game::GW_SELECT_LEVEL::maxPage();
    if (page == _shownPage && pages == _shownPages) return;
    _shownPage = page;
    _shownPages = pages;
    if (label) label->text = pages > 0 ? std::to_string(page + 1) + " / " + std::to_string(pages) : "";
    if (back) back->interactable = page > 0;
    if (next) next->interactable = page + 1 < pages;
}

}  // namespace App
