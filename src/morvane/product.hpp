// The product "Morvane" of the vendor "Ostrel": its two plug-in classes, the
// block variant and the per-sample variant of the saturator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/info/info.hpp"
#include "framework/product/product.hpp"

namespace morvane {

// The saturator variant a class creates.
enum class kind : uint8_t {
    published = 0,  // "Morvane": 16-sample blocks, 16 samples latency
    retained = 1,   // "Morvane (Retained)": sample by sample, no latency
};

// Hosts store class IDs, which derive from these texts: never change them.
inline constexpr const char* publishedID = "com.ostrel.morvane";
inline constexpr const char* retainedID = "com.ostrel.morvane.retained";

// One class descriptor.
class tanhPlugin : public framework::info::Plugin {
  public:
    tanhPlugin(kind mode, std::string id, std::string name)
        : mode_(mode), id_(std::move(id)), name_(std::move(name)) {}

    framework::info::Info GetInfo() const override;
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override;

    kind mode() const { return mode_; }

  private:
    kind mode_;
    std::string id_;
    std::string name_;
};

// The registration record: the block variant first, then the sample variant.
framework::product::Product Product();

}  // namespace morvane
