// The plug-ins one bundle folder offers, as a host shows a bundle it was
// pointed at; the world may hold others, and copies of these elsewhere.
#pragma once

#include <string>
#include <vector>

#include "tools/host/lv2/host.hpp"

namespace lv2host {

struct BundlePlugin {
    std::string URI;
    std::string Name;  // doap:name
};

// The plug-ins `world` found in the bundle folder `bundle`, in the world's
// order; empty when none came from there.
std::vector<BundlePlugin> PluginsOfBundle(const World& world, const std::string& bundle);

}  // namespace lv2host
