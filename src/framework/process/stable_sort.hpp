// A stable sort that never allocates, for the audio thread: what it needs
// beyond the items is scratch the caller sized in advance.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <utility>

namespace framework::process {

// Sorts `items` by `less`, keeping the order of equal items, in O(n log n)
// with `scratch` (at least as long as `items`). Hosts mostly deliver items
// in order, so a sorted list costs one pass; a few items sort fastest by
// insertion; the rest by a bottom-up merge through the scratch.
template <class T, class Less>
void StableSort(std::span<T> items, std::span<T> scratch, Less less) {
    constexpr size_t insertionMax = 32;
    const size_t n = items.size();
    if (n < 2 || std::is_sorted(items.begin(), items.end(), less)) return;
    if (n <= insertionMax) {
        for (size_t i = 1; i < n; ++i) {
            T item = std::move(items[i]);
            size_t j = i;
            for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
            items[j] = std::move(item);
        }
        return;
    }
    T* src = items.data();
    T* dst = scratch.data();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            std::merge(std::make_move_iterator(src + lo), std::make_move_iterator(src + mid),
                       std::make_move_iterator(src + mid), std::make_move_iterator(src + hi),
                       dst + lo, less);
        }
        std::swap(src, dst);
    }
    if (src != items.data()) std::move(src, src + n, items.data());
}

}  // namespace framework::process
