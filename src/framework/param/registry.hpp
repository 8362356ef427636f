// The parameters of one effect, by ID and in registration order (which is the
// host's parameter index). Parameters are never removed or replaced, so the
// pointers handed out stay valid for the registry's lifetime.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/error.hpp"
#include "framework/param/parameter.hpp"

namespace framework::param {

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

  private:
    std::unordered_map<uint32_t, ParameterPtr> params_;
    std::vector<uint32_t> order_;
    mutable std::shared_mutex mu_;
};

}  // namespace framework::param
