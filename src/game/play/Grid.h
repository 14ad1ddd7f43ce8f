// A fixed-size 2-D array indexed [column, row], as the board and its snapshots are.
#pragma once

#include <cassert>
#include <vector>

namespace Game {

template <class T>
class Grid {
  public:
    Grid() = default;
    Grid(int columns, int rows) { Reset(columns, rows); }

    // Every entry back to T{}; reuses the storage when it is large enough.
    void Reset(int columns, int rows) {
        _columns = columns;
        _rows = rows;
        _cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), T{});
    }

    int columns() const { return _columns; }
    int rows() const { return _rows; }
    bool empty() const { return _cells.empty(); }

    T& operator()(int column, int row) { return _cells[Index(column, row)]; }
    const T& operator()(int column, int row) const { return _cells[Index(column, row)]; }

    bool operator==(const Grid&) const = default;

  private:
    std::size_t Index(int column, int row) const {
        assert(column >= 0 && column < _columns && row >= 0 && row < _rows);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column);
    }

    int _columns = 0;
    int _rows = 0;
    std::vector<T> _cells;
};

}  // namespace Game
