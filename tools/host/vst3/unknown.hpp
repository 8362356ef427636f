// FUnknown over the C tables: the calls a host makes on any interface
// pointer, and the query answer of the host's own objects.
#pragma once

#include <cstdint>

#include "vst3/base.hpp"

namespace vst3host {

vst3::tresult QueryInterface(void* unknown, const vst3::Uid& iid, void** obj);
uint32_t AddRef(void* unknown);
uint32_t Release(void* unknown);

// The face `iid` of `unknown` with one new reference, or null.
template <typename Face>
Face* Query(void* unknown, const vst3::Uid& iid) {
    void* face = nullptr;
    if (QueryInterface(unknown, iid, &face) != vst3::kResultOk) return nullptr;
    return static_cast<Face*>(face);
}

// A host object's queryInterface: `self` for FUnknown and `own`, else none.
// Host objects here live on the host's side and ignore reference counts.
vst3::tresult AnswerQuery(void* self, const char* iid, void** obj, const vst3::Uid& own);

}  // namespace vst3host
