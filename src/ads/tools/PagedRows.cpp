// Paged rows: one page shown, stacked from the top of the list's rect.
#include "ads/tools/PagedRows.h"

#include <algorithm>

#include "platform/objects/Object.h"
#include "platform/ui/RectTransform.h"

namespace Korvo {

// Shows one page of rows by switching their objects on or off and stacking the shown ones downward
// from the top edge.
void PagedRows::SetRows(std::vector<Engine::Ref<Engine::Object>> rows) {
    _rows = std::move(rows);
    ShowPage(0);
}

int PagedRows::pageCount() const {
    const int per = std::max(1, rowsPerPage);
    // Rounds up: 10 rows at 8 per page give (10 + 7) / 8 = 2. An empty list still has one page,
    // which keeps the clamp in ShowPage valid.
    return std::max(1, (static_cast<int>(_rows.size()) + per - 1) / per);
}

void PagedRows::ShowPage(int page) {
    const int per = std::max(1, rowsPerPage);
    _page = std::clamp(page, 0, pageCount() - 1);
    for (int i = 0; i < static_cast<int>(_rows.size()); ++i) {
        Engine::Object* row = _rows[static_cast<std::size_t>(i)].get();
        if (!row) continue;
        const bool shown = i / per == _page;
        row->SetActive(shown);
        if (!shown) continue;
        if (auto* rect = row->GetComponent<Engine::RectTransform>())
            rect->Place({0.5f, 1}, {0, -rowHeight * static_cast<float>(i % per)}, rect->sizeDelta);
    }
}

}  // namespace Korvo
