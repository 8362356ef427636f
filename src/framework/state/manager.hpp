// The state chunk an instance's host saves and restores: "TARNEL", version,
// every registered parameter's normalised value by ID, and an optional custom
// section that belongs to the effect (length-framed from version 2 on).
#pragma once

#include <cstdint>
#include <functional>

#include "common/error.hpp"
#include "framework/param/registry.hpp"
#include "framework/state/io.hpp"

namespace framework::state {

inline constinit const common::Error ErrNilRegistry{"state manager requires a parameter registry"};
inline constinit const common::Error ErrInvalidFormat{"invalid state format"};
inline constinit const common::Error ErrUnsupportedVersion{"unsupported state version"};
inline constinit const common::Error ErrNoCustomLoader{
    "state contains custom data but no custom load function is registered"};

constexpr size_t magicHeaderSize = 6;
constexpr uint32_t FormatVersion = 2;
constexpr uint32_t customStateFramedVersion = 2;
constexpr uint64_t maxCustomStateSize = 64ull << 20;

using CustomSaveFunc = std::function<common::Error(Writer&)>;
using CustomLoadFunc = std::function<common::Error(Reader&)>;

class Manager {
  public:
    Manager(param::Registry* registry, CustomSaveFunc customSave = nullptr,
            CustomLoadFunc customLoad = nullptr)
        : registry_(registry),
          customSave_(std::move(customSave)),
          customLoad_(std::move(customLoad)) {}

    // The first error ends the save; what was written before stays written.
    common::Error Save(Writer& w) const;
    // Applies no value unless the whole parameter part and the custom section
    // were read (ErrNoCustomLoader still applies the values and is returned).
    common::Error Load(Reader& r) const;

  private:
    struct pendingValue {
        param::Parameter* param;
        double value;
    };

    common::Error saveCustom(Writer& w) const;
    common::Error decodeParams(Reader& r, int32_t count, std::vector<pendingValue>& out) const;
    common::Error loadCustom(Reader& r, uint32_t version) const;

    param::Registry* registry_;
    CustomSaveFunc customSave_;
    CustomLoadFunc customLoad_;
};

}  // namespace framework::state
