// Stable insertion sort that never allocates (std::stable_sort takes a temporary buffer), for the
// per-frame draw, hit-test and due-call lists, which are short and nearly sorted already.
#pragma once

#include <utility>
#include <vector>

namespace Engine {

template <class T, class Less>
void StableSortInPlace(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace Engine
