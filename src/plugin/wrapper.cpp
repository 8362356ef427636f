/*
 * Keeps one counted reference to the host's handler behind a shared mutex and sends edit, latency
 * and dirty notifications through it. Each notification takes a reference of its own under the
 * shared lock, calls the host with the lock dropped, and gives the reference back on scope exit.
 * The handler can therefore be replaced or cleared during a host call, even from inside it,
 * without a deadlock and without ending the handler's life under that call. With no handler set,
 * the notify calls do nothing, while the dirty call returns an error.
 */
#include "plugin/wrapper.hpp"

#include <mutex>

#include "bridge/host.hpp"
#include "plugin/component.hpp"
#include "plugin/errors.hpp"

namespace plugin {

namespace {

// Holds the retained handler for one call into the host.
class retainedHandler {
  public:
    explicit retainedHandler(componentWrapper& w) : h_(w.retainComponentHandler()) {}
    ~retainedHandler() { bridge::funknown_release(h_); }
    retainedHandler(const retainedHandler&) = delete;
    retainedHandler& operator=(const retainedHandler&) = delete;
    vst3::IComponentHandler* get() const { return h_; }

  private:
    vst3::IComponentHandler* h_;
};

}  // namespace

componentWrapper::componentWrapper(std::unique_ptr<componentImpl> c) : component(std::move(c)) {}

componentWrapper::~componentWrapper() {
    releaseComponentHandler();
}

void componentWrapper::setComponentHandler(vst3::IComponentHandler* handler) {
    // The new reference is taken before the old one goes, so setting the same handler twice moves
    // our share of its count from 1 to 2 and back to 1, never through 0.
    if (handler != nullptr) bridge::funknown_addRef(handler);
    vst3::IComponentHandler* previous;
    {
        // The exclusive lock covers just the pointer swap. The release below may run host code,
        // and if that called back into this object with the lock held it would deadlock.
        std::unique_lock lock(handlerMu_);
        previous = componentHandler_;
        componentHandler_ = handler;
    }
    if (previous != nullptr) bridge::funknown_release(previous);
}

void componentWrapper::releaseComponentHandler() {
    setComponentHandler(nullptr);
}

vst3::IComponentHandler* componentWrapper::retainComponentHandler() {
    std::shared_lock lock(handlerMu_);
    // The reference must be added while the lock is held: after unlocking, a concurrent swap could
    // drop the last reference between the read and the increment.
    if (componentHandler_ != nullptr) bridge::funknown_addRef(componentHandler_);
    return componentHandler_;
}

void componentWrapper::notifyParamBeginEdit(uint32_t id) {
    retainedHandler h(*this);
    if (h.get() != nullptr) bridge::componentHandler_beginEdit(h.get(), id);
}

void componentWrapper::notifyParamPerformEdit(uint32_t id, double normalized) {
    retainedHandler h(*this);
    if (h.get() != nullptr) bridge::componentHandler_performEdit(h.get(), id, normalized);
}

void componentWrapper::notifyParamEndEdit(uint32_t id) {
    retainedHandler h(*this);
    if (h.get() != nullptr) bridge::componentHandler_endEdit(h.get(), id);
}

void componentWrapper::notifyLatencyChanged() {
    retainedHandler h(*this);
    if (h.get() != nullptr) bridge::componentHandler_latencyChanged(h.get());
}

common::Error componentWrapper::markEditorDirty() {
    retainedHandler h(*this);
    if (h.get() == nullptr || bridge::componentHandler_setDirty(h.get()) != vst3::kResultOk) {
        return ErrNotImplemented;
    }
    return {};
}

}  // namespace plugin
