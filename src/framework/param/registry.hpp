// The parameters of one effect, by ID and in registration order (which is the
// host's parameter index). Parameters are never removed or replaced, so the
// pointers handed out stay valid for the registry's lifetime.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/error.hpp"
#include "framework/param/parameter.hpp"

namespace framework::param {

// The registry as its last registration left it, immutable once published:
// the audio thread's lookups read it without a lock.
class Snapshot {
  public:
    Parameter* Get(uint32_t id) const {
        if (sorted_.empty()) return id < dense_.size() ? dense_[id] : nullptr;
        return findSorted(id);
    }
    // Null for a negative index or one at or past Count().
    Parameter* GetByIndex(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= order_.size()) return nullptr;
        return order_[static_cast<size_t>(index)];
    }
    int32_t Count() const { return static_cast<int32_t>(order_.size()); }
    // The parameter's registration position (its index), -1 for an unknown
    // ID; as cheap as Get.
    int32_t IndexOf(uint32_t id) const {
        if (sorted_.empty()) return id < denseIndex_.size() ? denseIndex_[id] : -1;
        return findSortedIndex(id);
    }

  private:
    friend class Registry;
    Parameter* findSorted(uint32_t id) const;
    int32_t findSortedIndex(uint32_t id) const;

    std::vector<Parameter*> order_;
    // By ID while the IDs are small enough for a table (null, or -1, where
    // unused), else sorted by ID with the positions alongside.
    std::vector<Parameter*> dense_;
    std::vector<int32_t> denseIndex_;
    std::vector<std::pair<uint32_t, Parameter*>> sorted_;
    std::vector<int32_t> sortedIndex_;
};

class Registry {
  public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Registers in order; a duplicate ID stops the batch with ErrDuplicateID,
    // keeping the parameters registered before it.
    common::Error Add(const std::vector<ParameterPtr>& params);

    std::pair<Parameter*, bool> GetOK(uint32_t id) const;
    Parameter* Get(uint32_t id) const { return GetOK(id).first; }
    // The current normalised value; (0, false) for an unknown ID.
    std::pair<double, bool> GetNormalized(uint32_t id) const;
    // Null for a negative index or one at or past Count().
    Parameter* GetByIndex(int32_t index) const;
    int32_t Count() const;
    std::vector<Parameter*> All() const;

    // Lock-free, for the audio thread: one atomic load. The snapshot stays
    // valid for the registry's lifetime; a later registration publishes a
    // new one.
    const Snapshot& Lookup() const { return *lookup_.load(std::memory_order_acquire); }

  private:
    void publish();  // under the write lock

    std::unordered_map<uint32_t, ParameterPtr> params_;
    std::vector<uint32_t> order_;
    mutable std::shared_mutex mu_;
    Snapshot empty_;
    std::atomic<const Snapshot*> lookup_{&empty_};
    // Every snapshot published: a reader may still hold an older one, and
    // registration happens only a handful of times.
    std::vector<std::unique_ptr<const Snapshot>> snapshots_;
};

}  // namespace framework::param
