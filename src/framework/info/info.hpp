// The framework's description of one plug-in class and the class contract
// every plug-in class implements.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/error.hpp"
#include "framework/effect/processor.hpp"

namespace framework::info {

inline constinit const common::Error ErrEmptyID{"plugin ID cannot be empty"};

// Bits that mark a class ID as a version-4, variant-1 UUID.
inline constexpr uint8_t uuidVersion4 = 0x40;
inline constexpr uint8_t uuidVariant = 0x80;

using ClassID = std::array<uint8_t, 16>;

struct Info {
    std::string ID;  // stable identifier; the class ID is derived from it
    std::string Name;
    std::string Version;
    std::string Vendor;
    std::string Category;  // sub-category list, e.g. "Fx|Distortion"

    // The class ID: the MD5 digest of ID with the UUID version and variant
    // bits set. A function of ID alone, so hosts may store it.
    ClassID generateDeterministicUID() const;

    common::Error ValidateUID() const;
};

class Plugin {
  public:
    virtual ~Plugin() = default;
    virtual Info GetInfo() const = 0;
    // A new processor for one instance; null when none can be made.
    virtual std::unique_ptr<framework::effect::Processor> CreateProcessor() const = 0;
};

}  // namespace framework::info
