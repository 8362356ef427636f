/*
 * Hosts LV2 plug-ins through lilv. World finds them, and Instance::Create reads a plug-in's ports,
 * instantiates it and ties its control ports to cells_, the floats that SetControl writes and the
 * plug-in reads or fills during a run. Process connects the audio ports afresh for each stretch of
 * a block. State goes either through the plug-in's state interface into a State, or through lilv
 * into Turtle text; both ways take port values from the cells and put them back there.
 */
#include "tools/host/lv2/host.hpp"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/format.hpp"

namespace lv2host {
namespace {

// A lilv node this scope owns.
struct node {
    LilvNode* n;
    explicit node(LilvNode* v) : n(v) {}
    ~node() { lilv_node_free(n); }
    node(const node&) = delete;
    node& operator=(const node&) = delete;
};

// Turns a missing node into an empty string, as constructing a std::string from null is undefined.
std::string text(const LilvNode* n) {
    const char* s = n != nullptr ? lilv_node_as_string(n) : nullptr;
    return s != nullptr ? s : "";
}

// Passed as the opaque handle through the plug-in's save to storeProperty; both pointers are
// borrowed for that one call.
struct storeTarget {
    State* state;
    URIDMap* urids;
};

// Called by the plug-in once per property. Key and type are stored as URIs, not numbers, because
// another instance's map may number the same URIs differently.
LV2_State_Status storeProperty(LV2_State_Handle h, uint32_t key, const void* value, size_t size,
                               uint32_t type, uint32_t flags) {
    auto* t = static_cast<storeTarget*>(h);
    const char* k = t->urids->Unmap(key);
    const char* ty = t->urids->Unmap(type);
    // A number this map never handed out has no URI and could not be restored later.
    if (k == nullptr || ty == nullptr) return LV2_STATE_ERR_UNKNOWN;
    const auto* bytes = static_cast<const uint8_t*>(value);
    // The value is copied, since the plug-in's memory need not outlast the callback.
    t->state->Properties.push_back({k, ty, {bytes, bytes + size}, flags});
    return LV2_STATE_SUCCESS;
}

struct retrieveSource {
    const State* state;
    URIDMap* urids;
};

// The counterpart of storeProperty, called by the plug-in during restore. It returns null for an
// unknown key, and the first match if a key was stored twice.
const void* retrieveProperty(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                             uint32_t* flags) {
    auto* s = static_cast<retrieveSource*>(h);
    const char* k = s->urids->Unmap(key);
    if (k == nullptr) return nullptr;
    for (const State::Property& p : s->state->Properties) {
        if (p.Key != k) continue;
        if (size != nullptr) *size = p.Value.size();
        // Translates the type URI into this instance's numbering, adding it if it is new here.
        if (type != nullptr) *type = s->urids->Map(p.Type.c_str());
        if (flags != nullptr) *flags = p.Flags;
        // Points into the caller's State, which Restore holds by const reference for the whole
        // call.
        return p.Value.data();
    }
    return nullptr;
}

}  // namespace

World::World() : world_(lilv_world_new()) {
    lilv_world_load_all(world_);
}

World::~World() {
    lilv_world_free(world_);
}

const LilvPlugin* World::Find(std::string_view uri) const {
    // The view need not end in a zero byte, so it is copied into a string for lilv.
    node n(lilv_new_uri(world_, std::string(uri).c_str()));
    return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), n.n);
}

std::vector<std::string> World::PluginURIs() const {
    std::vector<std::string> out;
    const LilvPlugins* all = lilv_world_get_all_plugins(world_);
    LILV_FOREACH(plugins, i, all) {
        out.push_back(text(lilv_plugin_get_uri(lilv_plugins_get(all, i))));
    }
    return out;
}

// Checks and records everything about the ports before instantiating, so the early errors return
// with instance_ still null and the destructor has nothing to release. The instance keeps a
// pointer to `world`, which must outlive it.
common::Result<std::unique_ptr<Instance>> Instance::Create(const World& world, std::string_view uri,
                                                           double rate, Features features) {
    const LilvPlugin* plugin = world.Find(uri);
    if (plugin == nullptr) {
        return {nullptr, common::Errorf("lv2host: no plug-in %q on the LV2 path", uri)};
    }
    std::unique_ptr<Instance> inst(new Instance());
    inst->world_ = &world;
    inst->plugin_ = plugin;
    // Held by pointer and made before the features, which carry the addresses of its map and unmap
    // structs.
    inst->urids_ = std::make_unique<URIDMap>();
    if (features.URIDMap) {
        inst->featureList_.push_back({LV2_URID__map, inst->urids_->map()});
        inst->featureList_.push_back({LV2_URID__unmap, inst->urids_->unmap()});
    }
    // Pointers are taken only once featureList_ is complete, because a later push_back could move
    // its elements. LV2 expects the array to end with null.
    for (const LV2_Feature& f : inst->featureList_) inst->features_.push_back(&f);
    inst->features_.push_back(nullptr);

    LilvWorld* w = world.get();
    node audio(lilv_new_uri(w, LV2_CORE__AudioPort));
    node control(lilv_new_uri(w, LV2_CORE__ControlPort));
    node input(lilv_new_uri(w, LV2_CORE__InputPort));
    node reports(lilv_new_uri(w, LV2_CORE__reportsLatency));
    node latency(lilv_new_uri(w, LV2_CORE__latency));
    const uint32_t n = lilv_plugin_get_num_ports(plugin);
    std::vector<float> mins(n), maxs(n), defs(n);
    lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());
    // Sized once and never resized: the plug-in keeps the cells' addresses after connect_port.
    inst->cells_.assign(n, 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        PortInfo p;
        p.Index = i;
        p.Symbol = text(lilv_port_get_symbol(plugin, port));
        node name(lilv_port_get_name(plugin, port));
        p.Name = text(name.n);
        p.Input = lilv_port_is_a(plugin, port, input.n);
        p.Type = lilv_port_is_a(plugin, port, audio.n)     ? PortType::audio
                 : lilv_port_is_a(plugin, port, control.n) ? PortType::control
                                                           : PortType::other;
        // lilv reports a missing minimum, maximum or default as NaN; 0 takes its place here.
        const auto finite = [](float v) { return std::isnan(v) ? 0.0f : v; };
        p.Min = finite(mins[i]);
        p.Max = finite(maxs[i]);
        p.Default = finite(defs[i]);
        // Only a control output qualifies, and any one of three signs suffices: the reportsLatency
        // property, the latency designation, or lilv's own latency port index. If several ports
        // qualify, the last one is kept.
        p.Latency =
            !p.Input && p.Type == PortType::control &&
            (lilv_port_has_property(plugin, port, reports.n) ||
             lilv_port_supports_event(plugin, port, latency.n) ||
             (lilv_plugin_has_latency(plugin) && lilv_plugin_get_latency_port_index(plugin) == i));
        if (p.Latency) inst->latencyPort_ = i;
        if (p.Type == PortType::audio) (p.Input ? inst->audioIn_ : inst->audioOut_).push_back(i);
        if (p.Type == PortType::control) inst->cells_[i] = p.Default;
        inst->ports_.push_back(std::move(p));
    }
    // Exactly two audio inputs and two outputs are required, because Process and runStretch index
    // both lists with 0 and 1.
    if (inst->audioIn_.size() != 2 || inst->audioOut_.size() != 2) {
        return {nullptr, common::Errorf("lv2host: %q is no stereo effect", uri)};
    }
    inst->instance_ = lilv_plugin_instantiate(plugin, rate, inst->features_.data());
    if (inst->instance_ == nullptr) {
        return {nullptr, common::Errorf("lv2host: %q failed to instantiate", uri)};
    }
    // Control ports are connected once, here; audio ports wait for runStretch, which knows the
    // buffers.
    for (const PortInfo& p : inst->ports_) {
        if (p.Type == PortType::control) {
            lilv_instance_connect_port(inst->instance_, p.Index, &inst->cells_[p.Index]);
        }
    }
    return {std::move(inst), {}};
}

Instance::~Instance() {
    // Null when Create gave up before or at instantiation.
    if (instance_ == nullptr) return;
    Deactivate();
    lilv_instance_free(instance_);
}

// Symbols are unique within an LV2 plug-in, so the first match is the only one.
common::Result<uint32_t> Instance::PortIndex(std::string_view symbol) const {
    for (const PortInfo& p : ports_) {
        if (p.Symbol == symbol) return {p.Index, {}};
    }
    return {0, common::Errorf("lv2host: no port %q", symbol)};
}

float Instance::Control(uint32_t port) const {
    return port < cells_.size() ? cells_[port] : 0;
}

void Instance::SetControl(uint32_t port, float value) {
    // An index out of range is ignored; Control gives 0 for it.
    if (port < cells_.size()) cells_[port] = value;
}

void Instance::Activate() {
    // The flag makes repeated calls harmless and lets the destructor call Deactivate in any state.
    if (active_) return;
    lilv_instance_activate(instance_);
    active_ = true;
}

void Instance::Deactivate() {
    if (!active_) return;
    lilv_instance_deactivate(instance_);
    active_ = false;
}

// Runs samples start to end, excluding end. Ports are reconnected each time, since LV2 has no
// offset argument: the buffer pointers themselves are moved forward by `start`.
void Instance::runStretch(const float* const in[2], float* const out[2], uint32_t start,
                          uint32_t end) {
    for (size_t c = 0; c < 2; ++c) {
        // lilv takes a plain void pointer for inputs and outputs alike, hence the cast.
        lilv_instance_connect_port(instance_, audioIn_[c], const_cast<float*>(in[c] + start));
        lilv_instance_connect_port(instance_, audioOut_[c], out[c] + start);
    }
    lilv_instance_run(instance_, end - start);
}

void Instance::Process(const float* const in[2], float* const out[2], uint32_t frames,
                       std::span<const Change> changes) {
    // With 64 frames and two changes at offset 16, samples 0 to 15 run first, then both changes
    // are written in order, then samples 16 to 63 run. With 0 frames nothing runs, but the changes
    // are still written.
    SplitBlock(
        frames, changes, [this](uint32_t port, float v) { SetControl(port, v); },
        [&](uint32_t start, uint32_t end) { runStretch(in, out, start, end); });
}

// Reads the cell the plug-in fills during run, so before the first run it holds the port's
// default.
uint32_t Instance::Latency() const {
    if (latencyPort_ < 0) return 0;
    const float v = cells_[static_cast<size_t>(latencyPort_)];
    // Rounds to the nearest sample, so 63.6 gives 64. Negative values and NaN fail the comparison
    // and give 0.
    return v > 0 ? static_cast<uint32_t>(std::lround(v)) : 0;
}

common::Result<State> Instance::Save() {
    State s;
    for (const PortInfo& p : ports_) {
        // Outputs are left out: the plug-in computes them itself, so they are no state.
        if (p.Type == PortType::control && p.Input) s.Ports[p.Symbol] = cells_[p.Index];
    }
    const auto* iface = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    // The state interface is optional in LV2; without it the port values are the whole state.
    if (iface == nullptr || iface->save == nullptr) return {std::move(s), {}};
    storeTarget target{&s, urids_.get()};
    const LV2_State_Status st =
        iface->save(lilv_instance_get_handle(instance_), storeProperty, &target,
                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
    // A failed save returns an empty State, not the port values and properties gathered so far.
    if (st != LV2_STATE_SUCCESS) return {{}, common::Errorf("lv2host: state save: status %d", st)};
    return {std::move(s), {}};
}

// The plug-in's own properties come first, and if it rejects them the port values stay untouched.
// A plug-in without a restore function gets just the port values.
common::Error Instance::Restore(const State& state) {
    const auto* iface = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    if (iface != nullptr && iface->restore != nullptr) {
        retrieveSource source{&state, urids_.get()};
        const LV2_State_Status st =
            iface->restore(lilv_instance_get_handle(instance_), retrieveProperty, &source,
                           LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
        if (st != LV2_STATE_SUCCESS) return common::Errorf("lv2host: state restore: status %d", st);
    }
    // Port values after the restore, as lilv applies them.
    for (const auto& [symbol, value] : state.Ports) {
        auto port = PortIndex(symbol);
        // A symbol this plug-in does not have is skipped, so a state from a different port layout
        // still applies as far as it fits.
        if (!port.err) SetControl(port.value, value);
    }
    return {};
}

namespace {

// User data for lilv's port callbacks in both directions; `value` serves saving only.
struct portTarget {
    Instance* inst;
    LV2_URID floatType;
    float value = 0;
};

}  // namespace

// lilv collects the plug-in's properties itself and asks the callback for port values by symbol.
// The State struct is not involved.
common::Result<std::string> Instance::SaveTurtle() {
    portTarget src{this, urids_->Map(LV2_ATOM__Float)};
    LilvState* st = lilv_state_new_from_instance(
        plugin_, instance_, urids_->map(), nullptr, nullptr, nullptr, nullptr,
        [](const char* symbol, void* user, uint32_t* size, uint32_t* type) -> const void* {
            auto* t = static_cast<portTarget*>(user);
            auto port = t->inst->PortIndex(symbol);
            if (port.err) return nullptr;
            // lilv wants a pointer, but Control returns a copy, so the value is parked in src.
            // Each call overwrites it, which means the pointer is good for one port at a time.
            t->value = t->inst->Control(port.value);
            *size = sizeof(float);
            *type = t->floatType;
            return &t->value;
        },
        &src, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
    if (st == nullptr) return {{}, common::Errorf("lv2host: lilv saved no state")};
    char* ttl = lilv_state_to_string(world_->get(), urids_->map(), urids_->unmap(), st,
                                     "urn:morvane:state", nullptr);
    // The text is a separate allocation, so the state can go before it is checked. The string
    // itself needs lilv_free after copying.
    lilv_state_free(st);
    if (ttl == nullptr) return {{}, common::Errorf("lv2host: state has no Turtle")};
    std::string out(ttl);
    lilv_free(ttl);
    return {std::move(out), {}};
}

common::Error Instance::RestoreTurtle(const std::string& turtle) {
    LilvState* st = lilv_state_new_from_string(world_->get(), urids_->map(), turtle.c_str());
    if (st == nullptr) return common::Errorf("lv2host: unreadable state");
    portTarget target{this, urids_->Map(LV2_ATOM__Float)};
    lilv_state_restore(
        st, instance_,
        [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
            auto* t = static_cast<portTarget*>(user);
            // Checked before the value is read as a float; ports stored with another type or size
            // keep their current value.
            if (type != t->floatType || size != sizeof(float)) return;
            auto port = t->inst->PortIndex(symbol);
            if (!port.err) t->inst->SetControl(port.value, *static_cast<const float*>(value));
        },
        &target, 0, features_.data());
    lilv_state_free(st);
    return {};
}

}  // namespace lv2host
