#include "framework/param/registry.hpp"

#include <algorithm>
#include <mutex>
#include <numeric>

#include "common/format.hpp"
#include "framework/param/errors.hpp"

namespace framework::param {

namespace {

// A table by ID costs at most a few pointers per parameter beyond this.
constexpr size_t denseSlack = 64;

}  // namespace

Parameter* Snapshot::findSorted(uint32_t id) const {
    const auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), id,
                         [](const auto& entry, uint32_t key) { return entry.first < key; });
    return it != sorted_.end() && it->first == id ? it->second : nullptr;
}

int32_t Snapshot::findSortedIndex(uint32_t id) const {
    const auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), id,
                         [](const auto& entry, uint32_t key) { return entry.first < key; });
    if (it == sorted_.end() || it->first != id) return -1;
    return sortedIndex_[static_cast<size_t>(it - sorted_.begin())];
}

common::Error Registry::Add(const std::vector<ParameterPtr>& params) {
    std::unique_lock lock(mu_);
    const size_t before = order_.size();
    common::Error err;
    for (const ParameterPtr& p : params) {
        if (!p) continue;
        if (params_.contains(p->ID)) {
            err = common::Errorf("%w: %d", ErrDuplicateID, p->ID);
            break;
        }
        params_.emplace(p->ID, p);
        order_.push_back(p->ID);
    }
    if (order_.size() != before) publish();
    return err;
}

void Registry::publish() {
    auto s = std::make_unique<Snapshot>();
    uint32_t maxID = 0;
    s->order_.reserve(order_.size());
    for (uint32_t id : order_) {
        s->order_.push_back(params_.at(id).get());
        maxID = std::max(maxID, id);
    }
    if (order_.empty()) {
        // Nothing registered: both tables stay empty.
    } else if (maxID < 4 * order_.size() + denseSlack) {
        s->dense_.assign(size_t{maxID} + 1, nullptr);
        s->denseIndex_.assign(size_t{maxID} + 1, -1);
        for (size_t i = 0; i < s->order_.size(); ++i) {
            Parameter* p = s->order_[i];
            s->dense_[p->ID] = p;
            s->denseIndex_[p->ID] = static_cast<int32_t>(i);
        }
    } else {
        std::vector<int32_t> byID(s->order_.size());
        std::iota(byID.begin(), byID.end(), 0);
        std::sort(byID.begin(), byID.end(),
                  [&o = s->order_](int32_t a, int32_t b) { return o[a]->ID < o[b]->ID; });
        s->sorted_.reserve(byID.size());
        s->sortedIndex_ = byID;
        for (int32_t i : byID) s->sorted_.emplace_back(s->order_[i]->ID, s->order_[i]);
    }
    const Snapshot* next = s.get();
    snapshots_.push_back(std::move(s));
    lookup_.store(next, std::memory_order_release);
}

std::pair<Parameter*, bool> Registry::GetOK(uint32_t id) const {
    std::shared_lock lock(mu_);
    const auto it = params_.find(id);
    if (it == params_.end()) return {nullptr, false};
    return {it->second.get(), true};
}

std::pair<double, bool> Registry::GetNormalized(uint32_t id) const {
    const auto [p, ok] = GetOK(id);
    if (!ok) return {0, false};
    return {p->GetNormalized(), true};
}

Parameter* Registry::GetByIndex(int32_t index) const {
    std::shared_lock lock(mu_);
    if (index < 0 || static_cast<size_t>(index) >= order_.size()) return nullptr;
    return params_.at(order_[static_cast<size_t>(index)]).get();
}

int32_t Registry::Count() const {
    std::shared_lock lock(mu_);
    return static_cast<int32_t>(order_.size());
}

std::vector<Parameter*> Registry::All() const {
    std::shared_lock lock(mu_);
    std::vector<Parameter*> out;
    out.reserve(order_.size());
    for (uint32_t id : order_) out.push_back(params_.at(id).get());
    return out;
}

}  // namespace framework::param
