// State loading under arbitrary bytes, through the instance's C tables as a
// host calls them. The first input byte picks the class, the load call and
// how the host stream behaves; the rest is what the stream holds. A load
// either succeeds or leaves the instance's state exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "morvane/product.hpp"
#include "plugin/entries.hpp"
#include "plugin/factory.hpp"
#include "tools/host/vst3/stream.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"

namespace {

struct Instance {
    explicit Instance(int cls) {
        auto* obj = static_cast<vst3::FUnknown*>(plugin::GoCreateInstance(
            reinterpret_cast<const char*>((*plugin::FactoryClasses())[cls].cid.data())));
        if (obj == nullptr) std::abort();
        obj->lpVtbl->queryInterface(obj, vst3::kIComponentIid.data(), reinterpret_cast<void**>(&c));
        obj->lpVtbl->queryInterface(obj, vst3::kIEditControllerIid.data(),
                                    reinterpret_cast<void**>(&e));
        obj->lpVtbl->release(obj);
        c->lpVtbl->initialize(c, nullptr);
        baseline = state();
    }
    std::vector<uint8_t> state() const {
        vst3host::MemoryStream s;
        if (c->lpVtbl->getState(c, s.iface()) != vst3::kResultOk) std::abort();
        return s.bytes;
    }
    vst3::IComponent* c = nullptr;
    vst3::IEditController* e = nullptr;
    std::vector<uint8_t> baseline;
};

Instance& instance(int cls) {
    static const bool registered = [] {
        if (plugin::RegisterClasses(morvane::Product().Classes)) std::abort();
        return true;
    }();
    (void)registered;
    static Instance block(0), retained(1);
    return cls == 0 ? block : retained;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t knobs = data[0];
    Instance& inst = instance(knobs & 1);
    vst3host::MemoryStream s(std::vector<uint8_t>(data + 1, data + size));
    if (knobs & 0x04) s.tellResult = vst3::kResultFalse;
    if (knobs & 0x08) s.seekResult = vst3::kNotImplemented;
    if (knobs & 0x10) s.maxRead = 1 + (knobs >> 5);

    const std::vector<uint8_t> before = inst.state();
    vst3::tresult r;
    switch ((knobs >> 1) & 1) {
        case 0:
            r = inst.c->lpVtbl->setState(inst.c, s.iface());
            break;
        default:
            r = inst.e->lpVtbl->setComponentState(inst.e, s.iface());
            break;
    }
    if (r != vst3::kResultOk && inst.state() != before) {
        std::fprintf(stderr, "a refused load changed the state\n");
        std::abort();
    }
    if (r == vst3::kResultOk) {
        // Back to the baseline, so every input starts from the same state.
        vst3host::MemoryStream back(inst.baseline);
        if (inst.c->lpVtbl->setState(inst.c, back.iface()) != vst3::kResultOk) std::abort();
    }
    return 0;
}
