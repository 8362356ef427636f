/*
 * Forwards the three FUnknown calls through the table of whatever interface pointer it is given,
 * passing that pointer back as `self`, and answers queries for host objects that have a single
 * face.
 */
#include "tools/host/vst3/unknown.hpp"

namespace vst3host {

vst3::tresult QueryInterface(void* unknown, const vst3::Uid& iid, void** obj) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->queryInterface(u, iid.data(), obj);
}

uint32_t AddRef(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->addRef(u);
}

uint32_t Release(void* unknown) {
    auto* u = static_cast<vst3::FUnknown*>(unknown);
    return u->lpVtbl->release(u);
}

// A null `iid` matches nothing and gets kNoInterface with `*obj` cleared; only a null `obj` is an
// invalid argument.
vst3::tresult AnswerQuery(void* self, const char* iid, void** obj, const vst3::Uid& own) {
    if (obj == nullptr) return vst3::kInvalidArgument;
    if (iid != nullptr && (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, own))) {
        *obj = self;
        return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}

}  // namespace vst3host
