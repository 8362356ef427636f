/*
 * Picks out of a loaded world the plug-ins whose bundle folder is the given one. Both sides are
 * brought to canonical form first, so symbolic links and trailing slashes do not hide a match.
 */
#include "tools/host/lv2/bundle.hpp"

#include <limits.h>
#include <stdlib.h>

namespace lv2host {
namespace {

// The canonical path; the path as given when it cannot be resolved.
std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath drops trailing slashes itself, but the fallback path may keep them; the loop below
    // strips them and leaves a lone "/" intact.
    std::string out = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace

std::vector<BundlePlugin> PluginsOfBundle(const World& world, const std::string& bundle) {
    const std::string wanted = canonical(bundle);
    std::vector<BundlePlugin> out;
    const LilvPlugins* all = lilv_world_get_all_plugins(world.get());
    LILV_FOREACH(plugins, i, all) {
        const LilvPlugin* p = lilv_plugins_get(all, i);
        char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(p)), nullptr);
        // The path is null when the bundle URI is not a file URI; such plug-ins are passed over.
        const bool here = path != nullptr && canonical(path) == wanted;
        lilv_free(path);
        if (!here) continue;
        LilvNode* name = lilv_plugin_get_name(p);
        // Both strings are copied into the entry before the name node, which the caller owns, is
        // freed.
        out.push_back({lilv_node_as_uri(lilv_plugin_get_uri(p)),
                       name != nullptr ? lilv_node_as_string(name) : ""});
        lilv_node_free(name);
    }
    return out;
}

}  // namespace lv2host
