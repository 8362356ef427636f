// A host's hold on one effect instance: its component, processor and
// controller faces, with the calls a host makes spelled out over the tables.
#pragma once

#include <memory>

#include "tools/host/vst3/stream.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "vst3/units.hpp"

namespace testhost {

enum TestClass : int;

class Instance {
  public:
    // Takes over the host reference of `component` (an IComponent face).
    explicit Instance(void* component);
    // A new in-process instance of a test class (recorder.hpp); fails the test on null.
    static std::unique_ptr<Instance> Create(TestClass cls);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // initialize, setupProcessing(realtime, 32-bit, block, rate), setActive(1),
    // setProcessing(1); each must answer kResultOk.
    void Start(double rate = 48000, int32_t maxBlock = 1024);
    // setProcessing(0), setActive(0).
    void Stop();

    vst3::tresult setProcessing(bool on) const { return a->lpVtbl->setProcessing(a, on ? 1 : 0); }
    vst3::tresult process(vst3::ProcessData* data) const { return a->lpVtbl->process(a, data); }

    vst3::tresult setState(vst3host::MemoryStream& s) const {
        return c->lpVtbl->setState(c, s.iface());
    }
    vst3::tresult getState(vst3host::MemoryStream& s) const {
        return c->lpVtbl->getState(c, s.iface());
    }
    vst3::tresult setComponentState(vst3host::MemoryStream& s) const {
        return e->lpVtbl->setComponentState(e, s.iface());
    }
    vst3::tresult setControllerState(vst3host::MemoryStream& s) const {
        return e->lpVtbl->setState(e, s.iface());
    }
    vst3::tresult getControllerState(vst3host::MemoryStream& s) const {
        return e->lpVtbl->getState(e, s.iface());
    }
    // The chunk getState writes (empty when it fails).
    std::vector<uint8_t> State() const;

    double param(vst3::ParamID id) const { return e->lpVtbl->getParamNormalized(e, id); }
    vst3::tresult setParam(vst3::ParamID id, double v) const {
        return e->lpVtbl->setParamNormalized(e, id, v);
    }

    vst3::IComponent* c = nullptr;
    vst3::IAudioProcessor* a = nullptr;
    vst3::IEditController* e = nullptr;
    vst3::IUnitInfo* units = nullptr;  // null when the instance has no programs
};

}  // namespace testhost
