// The runtime's holder of one instance: the target of every runtime entry,
// the host's component handler (with a reference of its own) and the
// notifications sent through it.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>

#include "common/error.hpp"
#include "plugin/editor_parameters.hpp"
#include "vst3/controller.hpp"

namespace plugin {

class componentImpl;

class componentWrapper {
  public:
    explicit componentWrapper(std::unique_ptr<componentImpl> c);
    ~componentWrapper();
    componentWrapper(const componentWrapper&) = delete;
    componentWrapper& operator=(const componentWrapper&) = delete;

    std::unique_ptr<componentImpl> component;
    void* handle = nullptr;  // the host-facing Component record, once it exists
    uint64_t id = 0;
    // What the instance's editors reach through their EditorParameters.
    wrapperParameters editorParameters{this};

    // Adds a reference to `handler` before publishing it; releases the
    // previous one after the lock is dropped. Null clears the slot.
    void setComponentHandler(vst3::IComponentHandler* handler);
    void releaseComponentHandler();
    // The handler with one extra reference for the caller, or null.
    vst3::IComponentHandler* retainComponentHandler();

    void notifyParamBeginEdit(uint32_t id);
    void notifyParamPerformEdit(uint32_t id, double normalized);
    void notifyParamEndEdit(uint32_t id);
    void notifyLatencyChanged();
    // "not implemented" without a handler or when the host's setDirty(true)
    // through IComponentHandler2 does not answer kResultOk.
    common::Error markEditorDirty();

  private:
    vst3::IComponentHandler* componentHandler_ = nullptr;
    std::shared_mutex handlerMu_;
};

}  // namespace plugin
