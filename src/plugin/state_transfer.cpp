/*
 * Saves and restores a component's state through a framework state manager built anew for each
 * call. One helper builds it for both directions, so saving and loading work on the same registry
 * and custom section. Failures come back wrapped with the direction's own prefix.
 */
#include "plugin/state_transfer.hpp"

#include "common/format.hpp"
#include "framework/state/manager.hpp"
#include "plugin/component.hpp"
#include "plugin/programs.hpp"

namespace plugin {

namespace {

common::Result<framework::state::Manager> stateManager(componentImpl& c) {
    if (!c.processor) return {{nullptr}, common::Errorf("component has no processor")};
    framework::param::Registry* reg = c.processor->GetParameters();
    if (reg == nullptr) return {{nullptr}, common::Errorf("processor has no parameter registry")};
    auto* stateful = dynamic_cast<StatefulProcessor*>(c.processor.get());
    // An effect without custom state gets a manager over its parameters alone.
    if (stateful == nullptr) return {framework::state::Manager(reg), {}};
    // The lambdas hold a raw pointer to the processor, so the manager must not outlive it; both
    // callers keep it local.
    return {
        framework::state::Manager(
            reg, [stateful](framework::state::Writer& w) { return stateful->SaveCustomState(w); },
            [stateful](framework::state::Reader& r) { return stateful->LoadCustomState(r); }),
        {}};
}

}  // namespace

common::Error SetState(componentImpl& c, std::span<const uint8_t> bytes) {
    c.trace("IComponent.setState", static_cast<int64_t>(bytes.size()));
    auto m = stateManager(c);
    if (m.err) return common::Errorf("set component state: %w", m.err);
    framework::state::BytesReader r(bytes);
    if (common::Error err = m.value.Load(r)) return common::Errorf("set component state: %w", err);
    // Process applies pending selections, so one left here could override the state just loaded. A
    // failed load returns earlier and keeps it.
    if (c.programs) c.programs->discardPending();
    return {};
}

common::Result<std::vector<uint8_t>> GetState(componentImpl& c) {
    c.trace("IComponent.getState");
    auto m = stateManager(c);
    if (m.err) return {{}, common::Errorf("get component state: %w", m.err)};
    framework::state::BufferWriter w;
    if (common::Error err = m.value.Save(w)) {
        return {{}, common::Errorf("get component state: %w", err)};
    }
    return {w.Take(), {}};
}

}  // namespace plugin
