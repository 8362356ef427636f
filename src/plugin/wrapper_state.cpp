// Runtime entries of the state calls. The instance is component and
// controller at once, so both sides move the same chunk; only an effect
// with editor state of its own gets a separate controller state.
#include "framework/state/io.hpp"
#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"
#include "plugin/state_transfer.hpp"
#include "vst3/errors.hpp"
#include "vst3/stream.hpp"

namespace plugin {

namespace {

vst3::StreamWrapper wrap(void* stream) {
    return vst3::StreamWrapper(static_cast<vst3::IBStream*>(stream));
}

// Exactly one host write: a stream that takes less has not stored the state.
vst3::tresult writeOnce(void* stream, std::span<const uint8_t> bytes) {
    if (stream == nullptr) return vst3::kResultFalse;
    // An empty state counts as stored without calling the stream, so the host never gets a write
    // of zero bytes.
    if (bytes.empty()) return vst3::kResultOk;
    return wrap(stream).Write(bytes).err ? vst3::kResultFalse : vst3::kResultOk;
}

vst3::tresult setComponentState(componentWrapper& w, void* stream) {
    if (stream == nullptr) return vst3::kResultFalse;
    // The whole stream is read before the instance is touched, so a read that fails halfway leaves
    // the current state in place.
    auto bytes = wrap(stream).ReadAll();
    if (bytes.err) return vst3::kResultFalse;
    componentImpl& c = *w.component;
    auto* latency = dynamic_cast<LatencyChangeProcessor*>(c.processor.get());
    // The latency has to be sampled before SetState, which may change it. If it goes from 0 to 512
    // the host is notified once; if it stays at 512 nothing is sent. A processor without
    // LatencyChangeProcessor is not compared at all.
    const int32_t before = latency != nullptr ? c.processor->GetLatencySamples() : 0;
    // A set error means the load failed; returning here also skips the latency comparison, so no
    // notification follows a failed load.
    if (SetState(c, bytes.value)) return vst3::kResultFalse;
    if (latency != nullptr && c.processor->GetLatencySamples() != before) {
        w.notifyLatencyChanged();
    }
    return vst3::kResultOk;
}

vst3::tresult getComponentState(componentWrapper& w, void* stream) {
    auto bytes = GetState(*w.component);
    if (bytes.err) return vst3::kResultFalse;
    if (stream == nullptr) return vst3::kResultFalse;
    return writeOnce(stream, bytes.value);
}

}  // namespace

vst3::tresult GoComponentSetState(Handle h, void* stream) noexcept {
    return entryResult("GoComponentSetState", h,
                       [&](componentWrapper& w) { return setComponentState(w, stream); });
}

vst3::tresult GoComponentGetState(Handle h, void* stream) noexcept {
    return entryResult("GoComponentGetState", h,
                       [&](componentWrapper& w) { return getComponentState(w, stream); });
}

vst3::tresult GoEditControllerSetComponentState(Handle h, void* stream) noexcept {
    return entryResult("GoEditControllerSetComponentState", h, [&](componentWrapper& w) {
        w.component->trace("IEditController.setComponentState");
        // The controller side loads the same chunk through the same path. If a host sends it to
        // both sides, it is applied twice, and the second load notifies only if the latency moves
        // again.
        return setComponentState(w, stream);
    });
}

vst3::tresult GoEditControllerSetState(Handle h, void* stream) noexcept {
    return entryResult("GoEditControllerSetState", h, [&](componentWrapper& w) {
        w.component->trace("IEditController.setState");
        auto* editor = dynamic_cast<EditorStateProvider*>(w.component->processor.get());
        // Without editor state of its own, the effect treats this as a full component load,
        // latency notification included.
        if (editor == nullptr) return setComponentState(w, stream);
        auto bytes = wrap(stream).ReadAll();  // a null stream: ErrNilStream
        if (bytes.err) return vst3::kResultFalse;
        // The editor reads from memory, so stream errors have already been ruled out before
        // LoadEditorState can change anything.
        framework::state::BytesReader r(bytes.value);
        return resultOf(editor->LoadEditorState(r));
    });
}

vst3::tresult GoEditControllerGetState(Handle h, void* stream) noexcept {
    return entryResult("GoEditControllerGetState", h, [&](componentWrapper& w) {
        w.component->trace("IEditController.getState");
        auto* editor = dynamic_cast<EditorStateProvider*>(w.component->processor.get());
        if (editor == nullptr) return getComponentState(w, stream);
        framework::state::BufferWriter buf;
        // The editor's state is gathered in a buffer first, so a failed save writes nothing to the
        // host's stream. A null stream is refused afterwards in writeOnce, and an empty buffer
        // counts as success there.
        if (editor->SaveEditorState(buf)) return vst3::kResultFalse;
        return writeOnce(stream, buf.Bytes());
    });
}

}  // namespace plugin
