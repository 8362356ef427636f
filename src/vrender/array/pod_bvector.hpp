// A block vector of plain values: elements live in fixed blocks of
// 1 << Shift entries, so they never move once written, and RemoveAll keeps
// the blocks for reuse. The table of blocks grows by a fixed step.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace vrender::array {

template <unsigned S>
struct BlockScale {
    static constexpr unsigned Shift = S;
    static constexpr unsigned Size = 1u << S;
    static constexpr unsigned Mask = Size - 1;
};

template <class T, unsigned Shift = 6>
class PodBVector {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    using Scale = BlockScale<Shift>;
    static constexpr unsigned BlockSize = Scale::Size;

    explicit PodBVector(unsigned blockPtrInc = 64) : blockPtrInc_(blockPtrInc ? blockPtrInc : 1) {}
    PodBVector(const PodBVector&) = delete;
    PodBVector& operator=(const PodBVector&) = delete;
    PodBVector(PodBVector&&) noexcept = default;
    PodBVector& operator=(PodBVector&&) noexcept = default;

    void Add(const T& v) {
        *slot() = v;
        ++size_;
    }
    void push_back(const T& v) { Add(v); }

    void RemoveAll() { size_ = 0; }
    void clear() { size_ = 0; }
    void RemoveLast() {
        if (size_) --size_;
    }
    // Replaces the last element (appends when empty).
    void ModifyLast(const T& v) {
        RemoveLast();
        Add(v);
    }
    // Keeps the first n elements.
    void CutAt(unsigned n) {
        if (n < size_) size_ = n;
    }
    // Releases every block.
    void FreeAll() {
        blocks_.reset();
        numBlocks_ = maxBlocks_ = 0;
        size_ = 0;
    }

    unsigned Size() const { return size_; }
    unsigned size() const { return size_; }
    unsigned NumBlocks() const { return numBlocks_; }

    T& operator[](unsigned i) { return blocks_[i >> Shift][i & Scale::Mask]; }
    const T& operator[](unsigned i) const { return blocks_[i >> Shift][i & Scale::Mask]; }
    // Wrapping access: Curr(i) for i in [0, size), Prev and Next wrap around.
    T& Prev(unsigned i) { return (*this)[(i + size_ - 1) % size_]; }
    T& Curr(unsigned i) { return (*this)[i]; }
    T& Next(unsigned i) { return (*this)[(i + 1) % size_]; }
    T& Last() { return (*this)[size_ - 1]; }
    const T& Last() const { return (*this)[size_ - 1]; }

  private:
    T* slot() {
        unsigned nb = size_ >> Shift;
        if (nb >= numBlocks_) allocateBlock(nb);
        return &blocks_[nb][size_ & Scale::Mask];
    }

    void allocateBlock(unsigned nb) {
        if (nb >= maxBlocks_) {
            auto table = std::make_unique<std::unique_ptr<T[]>[]>(maxBlocks_ + blockPtrInc_);
            for (unsigned i = 0; i < numBlocks_; ++i) table[i] = std::move(blocks_[i]);
            blocks_ = std::move(table);
            maxBlocks_ += blockPtrInc_;
        }
        blocks_[nb] = std::make_unique_for_overwrite<T[]>(BlockSize);
        ++numBlocks_;
    }

    std::unique_ptr<std::unique_ptr<T[]>[]> blocks_;
    unsigned size_ = 0;
    unsigned numBlocks_ = 0;
    unsigned maxBlocks_ = 0;
    unsigned blockPtrInc_;
};

}  // namespace vrender::array
