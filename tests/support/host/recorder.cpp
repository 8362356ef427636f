/*
 * Keeps a fixed-size log of what the runtime hands a processor and makes its output predictable,
 * so a test can compare both sides. A test schedules events with emitDuring, drives the instance,
 * then reads the slots below stretchCount and automationCount; clear starts a new log.
 * RegisterTestClasses fills the factory in TestClass order, which lets ClassID index it by the
 * enum. RecorderOf goes from a component pointer through its handle to the live processor.
 */
#include "host/recorder.hpp"

#include <mutex>

#include "bridge/component.hpp"
#include "common/format.hpp"
#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "framework/state/io.hpp"
#include "morvane/product.hpp"
#include "plugin/component.hpp"
#include "plugin/factory.hpp"
#include "plugin/wrapper.hpp"

namespace testhost {

Recorder::Recorder()
    : buses_(framework::bus::NewBuilder()
                 .WithAudioInput("Input", 2)
                 .WithAudioOutput("Output", 2)
                 .WithEventInput("Notes In", 16)
                 .WithEventOutput("Notes Out", 16)
                 .MustBuild()) {
    common::MustOk(
        params_.Add({framework::param::New(kGain, "Gain").Build(),
                     framework::param::New(kMix, "Mix").Range(0, 100).Default(50).Build()}));
}

// Holds at most kMaxEvents (8) entries until clear(); a ninth is dropped silently.
void Recorder::emitDuring(size_t stretch, const framework::midi::Event& event) {
    if (emitCount_ < emit_.size()) emit_[emitCount_++] = {stretch, event};
}

// Old slots keep their contents, so entries at or past a count are stale. The custom byte
// survives, as it is state and not part of the log.
void Recorder::clear() {
    stretchCount = 0;
    automationCount = 0;
    emitCount_ = 0;
    programsApplied = 0;
    lastProgram = -1;
}

void Recorder::ProcessAudio(framework::process::Context& ctx) {
    // Taken before the increment, so slot, output value and event schedule share one number. Once
    // the 64 slots are full it stays 64 and no further stretch is recorded.
    const size_t index = stretchCount;
    if (index < stretches.size()) {
        Stretch& s = stretches[index];
        s.samples = ctx.NumSamples();
        s.inputs = ctx.Input.size();
        s.outputs = ctx.Output.size();
        s.inputLength = ctx.Input.empty() ? 0 : ctx.Input[0].size();
        s.firstInput = ctx.Input.empty() || ctx.Input[0].empty() ? -1 : ctx.Input[0][0];
        s.busInputs = ctx.Buses && !ctx.Buses->InputBuses.empty()
                          ? ctx.Buses->InputBuses[0].Channels.size()
                          : 0;
        s.gain = params_.GetNormalized(kGain).first;
        s.mix = params_.GetNormalized(kMix).first;
        s.transport = ctx.Transport;
        // The events are appended, so without this the slot would also show those of earlier
        // stretches.
        ctx.EventScratch().clear();
        ctx.Events().Input().AppendAllEvents(ctx.EventScratch());
        s.eventCount = std::min(ctx.EventScratch().size(), kMaxEvents);
        for (size_t i = 0; i < s.eventCount; ++i) s.events[i] = ctx.EventScratch()[i];
        stretchCount = index + 1;
    }
    for (std::span<float> out : ctx.Output) {
        // The first stretch writes 1, the second 2, so a step in the output marks where a new
        // stretch began.
        for (float& v : out) v = static_cast<float>(1 + index);
    }
    for (size_t i = 0; i < emitCount_; ++i) {
        if (emit_[i].first == index) ctx.Events().Output().Add(emit_[i].second);
    }
}

void Recorder::AutomationParameterChanged(uint32_t id, double normalized) {
    if (automationCount < automation.size()) automation[automationCount++] = {id, normalized};
}

framework::effect::FactoryProgramList Recorder::FactoryPrograms() {
    return {0, "Recorder Programs", kProgram, {"A", "B", "C"}, 0};
}

void Recorder::ApplyFactoryProgram(int32_t index) {
    // Index first, then count: a thread that sees the new count also sees this index or a later
    // one.
    lastProgram = index;
    programsApplied++;
}

common::Error Recorder::SaveCustomState(framework::state::Writer& w) {
    const uint8_t b = custom.load();
    return framework::state::WriteAll(w, std::span<const uint8_t>(&b, 1));
}

common::Error Recorder::LoadCustomState(framework::state::Reader& r) {
    auto all = framework::state::ReadAll(r);
    if (all.err) return all.err;
    // Checked before the store, so a rejected load keeps the old byte and with it the latency; 127
    // passes, 128 fails.
    if (all.value.size() != 1 || all.value[0] >= 128)
        return common::Errorf("recorder: bad custom state");
    custom = all.value[0];
    return {};
}

namespace {

// Editor state of its own: "ED" and one byte.
class editorStateRecorder : public Recorder, public framework::effect::EditorStateProvider {
  public:
    common::Error SaveEditorState(framework::state::Writer& w) override {
        const uint8_t bytes[3] = {'E', 'D', editorByte};
        return framework::state::WriteAll(w, bytes);
    }
    common::Error LoadEditorState(framework::state::Reader& r) override {
        auto all = framework::state::ReadAll(r);
        if (all.err) return all.err;
        // The size test comes first because it guards the indexing; a mismatch leaves editorByte
        // as it was.
        if (all.value.size() != 3 || all.value[0] != 'E' || all.value[1] != 'D') {
            return common::Errorf("recorder: bad editor state");
        }
        editorByte = all.value[2];
        return {};
    }
    uint8_t editorByte = 7;
};

template <typename P>
class testClass : public framework::info::Plugin {
  public:
    // Keeps the pointers without copying the text, so both strings must outlive the object, as
    // literals do.
    testClass(const char* id, const char* name) : id_(id), name_(name) {}
    framework::info::Info GetInfo() const override { return {id_, name_, "1.0.0", "Test", "Fx"}; }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        return std::make_unique<P>();
    }

  private:
    const char* id_;
    const char* name_;
};

}  // namespace

void RegisterTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The position here is the TestClass value: 0 and 1 for these two, then the product's
        // classes from 2 on.
        std::vector<plugin::PluginPtr> classes = {
            std::make_shared<testClass<Recorder>>("test.runtime.recorder", "Recorder"),
            std::make_shared<testClass<editorStateRecorder>>("test.runtime.editor-state",
                                                             "Editor State"),
        };
        for (const plugin::PluginPtr& c : morvane::Product().Classes) classes.push_back(c);
        common::MustOk(plugin::RegisterClasses(classes));
    });
}

const char* ClassID(TestClass cls) {
    RegisterTestClasses();
    return reinterpret_cast<const char*>((*plugin::FactoryClasses())[cls].cid.data());
}

plugin::Handle HandleOf(void* component) {
    // The cast checks nothing: the pointer must really be a bridge::Component of this process.
    return static_cast<bridge::Component*>(component)->goComponent;
}

Recorder* RecorderOf(void* component) {
    plugin::componentWrapper* w = plugin::lookupComponent(HandleOf(component));
    // Null for an unknown handle or a processor of another type; the editor-state variant derives
    // from Recorder and passes.
    return w != nullptr ? dynamic_cast<Recorder*>(w->component->processor.get()) : nullptr;
}

}  // namespace testhost
