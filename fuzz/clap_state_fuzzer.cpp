// CLAP state loading under arbitrary bytes, through the state extension as a
// host calls it. The first input byte picks the class and how the host's
// stream behaves (bytes per read, a failure part way); the rest is what the
// stream holds. A load either succeeds or leaves the state exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "clap/instance.hpp"
#include "morvane/processor.hpp"
#include "tools/host/clap/host.hpp"
#include "tools/host/clap/streams.hpp"

namespace {

struct Instance {
    explicit Instance(morvane::kind mode)
        : inst(new clap::Instance(host.get(), nullptr, morvane::newProcessor(mode))) {
        if (!inst->plugin()->init(inst->plugin())) std::abort();
        state = static_cast<const clap::PluginState*>(
            inst->plugin()->get_extension(inst->plugin(), clap::kExtState));
        baseline = save();
    }
    std::vector<uint8_t> save() const {
        claphost::OutStream s;
        if (!state->save(inst->plugin(), s.get())) std::abort();
        return s.bytes();
    }
    claphost::Host host;
    clap::Instance* inst;  // lives as long as the process
    const clap::PluginState* state = nullptr;
    std::vector<uint8_t> baseline;
};

Instance& instance(int cls) {
    static Instance block(morvane::kind::published), retained(morvane::kind::retained);
    return cls == 0 ? block : retained;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t knobs = data[0];
    Instance& inst = instance(knobs & 1);
    claphost::InStream s(std::vector<uint8_t>(data + 1, data + size),
                         (knobs & 0x02) ? 1 + (knobs >> 5) : UINT64_MAX);
    if (knobs & 0x04) s.FailAfter((size - 1) / 2);

    const std::vector<uint8_t> before = inst.save();
    const bool loaded = inst.state->load(inst.inst->plugin(), s.get());
    if (!loaded && inst.save() != before) {
        std::fprintf(stderr, "a refused load changed the state\n");
        std::abort();
    }
    if (loaded) {
        // Back to the baseline, so every input starts from the same state.
        claphost::InStream back(inst.baseline);
        if (!inst.state->load(inst.inst->plugin(), back.get())) std::abort();
    }
    return 0;
}
