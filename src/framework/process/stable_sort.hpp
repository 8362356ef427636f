// A stable sort that never allocates, for the audio thread: what it needs
// beyond the items is scratch the caller sized in advance.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

namespace framework::process {

namespace detail {

inline constexpr size_t insertionSortMax = 32;

template <class T, class Less>
void insertionSort(T* items, size_t n, Less& less) {
    for (size_t i = 1; i < n; ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

// Sorts both halves, then merges them through a copy of the left half.
template <class T, class Less>
void mergeSort(T* items, size_t n, T* scratch, Less& less) {
    if (n <= insertionSortMax) {
        insertionSort(items, n, less);
        return;
    }
    const size_t half = n / 2;
    mergeSort(items, half, scratch, less);
    mergeSort(items + half, n - half, scratch, less);
    if (!less(items[half], items[half - 1])) return;  // already in order
    std::move(items, items + half, scratch);
    T* left = scratch;
    T* const leftEnd = scratch + half;
    T* right = items + half;
    T* const rightEnd = items + n;
    T* out = items;
    // An equal pair takes the left one first: stable.
    while (left != leftEnd && right != rightEnd) {
        *out++ = less(*right, *left) ? std::move(*right++) : std::move(*left++);
    }
    std::move(left, leftEnd, out);  // what is left of the right half is in place
}

}  // namespace detail

// Scratch StableSort needs for `n` items.
constexpr size_t StableSortScratch(size_t n) {
    return n / 2;
}

// Sorts `items` by `less`, keeping the order of equal items, in O(n log n)
// with `scratch` of at least StableSortScratch(items.size()) items. Hosts
// mostly deliver items in order, so a sorted list costs one pass; short runs
// sort by insertion, the rest by merging halves through the scratch.
template <class T, class Less>
void StableSort(std::span<T> items, std::span<T> scratch, Less less) {
    const size_t n = items.size();
    if (n < 2 || std::is_sorted(items.begin(), items.end(), less)) return;
    if (scratch.size() < StableSortScratch(n)) {
        detail::insertionSort(items.data(), n, less);  // scratch too short: slow, still right
        return;
    }
    detail::mergeSort(items.data(), n, scratch.data(), less);
}

}  // namespace framework::process
