#include "framework/param/registry.hpp"

#include <mutex>

#include "common/format.hpp"
#include "framework/param/errors.hpp"

namespace framework::param {

common::Error Registry::Add(const std::vector<ParameterPtr>& params) {
    std::unique_lock lock(mu_);
    for (const ParameterPtr& p : params) {
        if (!p) continue;
        if (params_.contains(p->ID)) return common::Errorf("%w: %d", ErrDuplicateID, p->ID);
        params_.emplace(p->ID, p);
        order_.push_back(p->ID);
    }
    return {};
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
