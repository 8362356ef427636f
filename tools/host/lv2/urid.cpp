/*
 * Keeps both directions of the URI numbering, a hash map from URI to number and a vector from
 * number to URI, and exposes them as C callbacks. The handles hold the object's own address, so it
 * must not move.
 */
#include "tools/host/lv2/urid.hpp"

namespace lv2host {

URIDMap::URIDMap() {
    map_.handle = this;
    map_.map = [](LV2_URID_Map_Handle h, const char* uri) {
        return static_cast<URIDMap*>(h)->Map(uri);
    };
    unmap_.handle = this;
    unmap_.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID urid) {
        return static_cast<URIDMap*>(h)->Unmap(urid);
    };
}

LV2_URID URIDMap::Map(const char* uri) {
    // LV2 reserves 0 as no URID, so it serves as the answer for a null URI.
    if (uri == nullptr) return 0;
    // The first new URI gets 1 and the next 2; asking again for the first returns 1 and adds
    // nothing.
    auto [it, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(uris_.size() + 1));
    if (added) uris_.push_back(std::make_unique<std::string>(uri));
    return it->second;
}

const char* URIDMap::Unmap(LV2_URID urid) const {
    if (urid == 0 || urid > uris_.size()) return nullptr;
    return uris_[urid - 1]->c_str();
}

}  // namespace lv2host
