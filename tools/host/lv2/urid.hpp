// The host's URID map and unmap features: URIs numbered from 1 in the order
// they are first seen. Not thread-safe: the plug-in maps at instantiation
// and in state calls, which this host makes from one thread.
#pragma once

#include <lv2/urid/urid.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lv2host {

class URIDMap {
  public:
    URIDMap();
    URIDMap(const URIDMap&) = delete;
    URIDMap& operator=(const URIDMap&) = delete;

    LV2_URID Map(const char* uri);
    const char* Unmap(LV2_URID urid) const;

    LV2_URID_Map* map() { return &map_; }
    LV2_URID_Unmap* unmap() { return &unmap_; }

  private:
    std::unordered_map<std::string, LV2_URID> ids_;
    std::vector<std::unique_ptr<std::string>> uris_;  // by URID - 1; stable addresses
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

}  // namespace lv2host
