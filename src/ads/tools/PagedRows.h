// A list of rows that scrolls a page at a time: of the rows under its object, only one page's worth shows,
// placed top down; the rest wait for More and Back.
#pragma once

#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"

namespace Engine {
class Object;
}

namespace Korvo {

class PagedRows : public Engine::Cloneable<PagedRows> {
  public:
    float rowHeight = 104;  // canvas pixels from one row's top to the next
    int rowsPerPage = 1;

    // Takes the rows in order; the first page shows.
    void SetRows(std::vector<Engine::Ref<Engine::Object>> rows);
    void ShowPage(int page);
    void NextPage() { ShowPage(_page + 1 < pageCount() ? _page + 1 : 0); }
    void PreviousPage() { ShowPage(_page > 0 ? _page - 1 : pageCount() - 1); }

    int page() const { return _page; }
    int pageCount() const;

  private:
    std::vector<Engine::Ref<Engine::Object>> _rows;
    int _page = 0;
};

}  // namespace Korvo
