/*
 * Serves as the host's end of a controller's edit notifications, turning them into text lines that
 * can be read back in order. Two faces, one per interface, lead to the same object, each with its
 * own reference counter. Edit, restart and dirty callbacks go through `record`, which shares a
 * mutex with `calls`. The counters only observe: reaching zero deletes nothing, so the owner must
 * keep the handler alive until the plug-in has let go.
 */
#include "tools/host/vst3/handler.hpp"

#include "common/format.hpp"

namespace vst3host {

ComponentHandler::ComponentHandler(bool withHandler2, vst3::tresult dirtyResult)
    : withHandler2_(withHandler2), dirtyResult_(dirtyResult) {
    // The tables are constant and shared by all handlers; what differs per object is reached
    // through the `owner` pointer in each face.
    static constexpr vst3::IComponentHandlerVtbl table = {query,       addRef,  release, beginEdit,
                                                          performEdit, endEdit, restart};
    static constexpr vst3::IComponentHandler2Vtbl table2 = {
        query2, addRef2, release2, setDirty, requestOpenEditor, unused2, unused2};
    face_ = {&table, this};
    face2_ = {&table2, this};
}

std::vector<std::string> ComponentHandler::calls() const {
    // The copy is made under the lock, so the caller can walk it while the plug-in goes on
    // recording from another thread.
    std::lock_guard lock(mu_);
    return calls_;
}

void ComponentHandler::record(std::string call) {
    std::lock_guard lock(mu_);
    calls_.push_back(std::move(call));
}

vst3::tresult ComponentHandler::query(void* self, const char* iid, void** obj) {
    ComponentHandler* h = static_cast<Face*>(self)->owner;
    if (vst3::SameUid(iid, vst3::kFUnknownIid) || vst3::SameUid(iid, vst3::kIComponentHandlerIid)) {
        // The reference is counted on the face handed out, here `refs_` and below `refs2_`, so a
        // leak can be traced to one interface.
        h->refs_.fetch_add(1);
        *obj = self;
        return vst3::kResultOk;
    }
    if (h->withHandler2_ && vst3::SameUid(iid, vst3::kIComponentHandler2Iid)) {
        h->refs2_.fetch_add(1);
        *obj = &h->face2_;
        return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
}

uint32_t ComponentHandler::addRef(void* self) {
    // `fetch_add` returns the value before the change, so the 1 is added again to answer the new
    // count: the first call answers 1.
    return static_cast<uint32_t>(static_cast<Face*>(self)->owner->refs_.fetch_add(1) + 1);
}

uint32_t ComponentHandler::release(void* self) {
    return static_cast<uint32_t>(static_cast<Face*>(self)->owner->refs_.fetch_sub(1) - 1);
}

vst3::tresult ComponentHandler::beginEdit(void* self, vst3::ParamID id) {
    static_cast<Face*>(self)->owner->record(common::Sprintf("beginEdit %d", id));
    return vst3::kResultOk;
}

vst3::tresult ComponentHandler::performEdit(void* self, vst3::ParamID id, double v) {
    static_cast<Face*>(self)->owner->record(common::Sprintf("performEdit %d %v", id, v));
    return vst3::kResultOk;
}

vst3::tresult ComponentHandler::endEdit(void* self, vst3::ParamID id) {
    static_cast<Face*>(self)->owner->record(common::Sprintf("endEdit %d", id));
    return vst3::kResultOk;
}

vst3::tresult ComponentHandler::restart(void* self, int32_t flags) {
    static_cast<Face*>(self)->owner->record(common::Sprintf("restartComponent %d", flags));
    return vst3::kResultOk;
}

vst3::tresult ComponentHandler::query2(void* self, const char* iid, void** obj) {
    ComponentHandler* h = static_cast<Face2*>(self)->owner;
    // Queries on the second face go through the first, so both give the same answers and the same
    // pointer for FUnknown, as COM identity demands.
    return query(&h->face_, iid, obj);
}

uint32_t ComponentHandler::addRef2(void* self) {
    return static_cast<uint32_t>(static_cast<Face2*>(self)->owner->refs2_.fetch_add(1) + 1);
}

uint32_t ComponentHandler::release2(void* self) {
    return static_cast<uint32_t>(static_cast<Face2*>(self)->owner->refs2_.fetch_sub(1) - 1);
}

vst3::tresult ComponentHandler::setDirty(void* self, vst3::TBool state) {
    ComponentHandler* h = static_cast<Face2*>(self)->owner;
    // The call is recorded whatever `dirtyResult_` says, so a refused call shows up in `calls` as
    // well.
    h->record(common::Sprintf("setDirty %d", static_cast<int>(state)));
    return h->dirtyResult_;
}

vst3::tresult ComponentHandler::unused2(void*) {
    return vst3::kNotImplemented;
}

vst3::tresult ComponentHandler::requestOpenEditor(void*, const char*) {
    return vst3::kNotImplemented;
}

}  // namespace vst3host
