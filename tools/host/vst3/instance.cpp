/*
 * Drives a plug-in's component, processor and optional controller from creation to teardown.
 * `Create` obtains the interfaces and reads the parameter list, `Start` fixes rate, block size and
 * mode, and `Process` then runs blocks with the stored rate and mode. The flags `initialized_`,
 * `active_` and `processing_` note how far setup got, so `Stop` and the destructor undo just those
 * steps, even after an error midway. The module must outlive the instance, because teardown still
 * calls code in its library.
 */
#include "tools/host/vst3/instance.hpp"

#include <strings.h>

#include <cstring>

#include "common/format.hpp"
#include "common/utf8.hpp"
#include "tools/host/vst3/unknown.hpp"
#include "vst3/controller.hpp"

namespace vst3host {

std::string Utf16ToUtf8(const char16_t* text, size_t max) {
    std::string out;
    // Stops at a zero unit or at `max`, so a field filled to the end without a terminator is not
    // overrun.
    for (size_t i = 0; i < max && text[i] != 0; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < max && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. A surrogate without its partner skips this and is passed on as it stands.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        common::AppendRune(out, c);
    }
    return out;
}

void Utf8ToUtf16(const std::string& text, char16_t out[128]) {
    size_t n = 0;
    // At most 127 units are written, which leaves the last cell for the terminator. Longer text is
    // cut.
    for (size_t i = 0; i < text.size() && n < 127;) {
        const common::Rune r = common::DecodeRune(text, i);
        i += r.size;
        char32_t c = r.value;
        if (c >= 0x10000) {
            // A pair is written whole or not at all: with 126 units in place, only one is left, so
            // the text ends there.
            if (n + 2 > 127) break;
            c -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(c);
        }
    }
    out[n] = 0;
}

common::Error Instance::Create(const Module& module, const ClassEntry& cls) {
    vst3::IPluginFactory* f = module.factory();
    void* obj = nullptr;
    if (f->lpVtbl->createInstance(f, cls.cid.data(), vst3::kIComponentIid.data(), &obj) !=
            vst3::kResultOk ||
        obj == nullptr) {
        return common::Errorf("the factory could not create %q", cls.name);
    }
    // The pointers are kept in members from here on, so after an error return below the destructor
    // still releases what was obtained.
    component_ = static_cast<vst3::IComponent*>(obj);
    processor_ = Query<vst3::IAudioProcessor>(component_, vst3::kIAudioProcessorIid);
    // A null controller is accepted: the parameter list then stays empty and the value methods use
    // their fallbacks.
    controller_ = Query<vst3::IEditController>(component_, vst3::kIEditControllerIid);
    if (processor_ == nullptr) return common::Errorf("%q has no audio processor", cls.name);
    if (component_->lpVtbl->initialize(component_, nullptr) != vst3::kResultOk) {
        return common::Errorf("%q failed to initialise", cls.name);
    }
    // Set only after success, since `terminate` must pair with an `initialize` that worked.
    initialized_ = true;
    if (controller_ != nullptr) {
        controller_->lpVtbl->setComponentHandler(controller_, handler_.iface());
        const int32_t count = controller_->lpVtbl->getParameterCount(controller_);
        for (int32_t i = 0; i < count; ++i) {
            vst3::ParameterInfo info{};
            if (controller_->lpVtbl->getParameterInfo(controller_, i, &info) != vst3::kResultOk) {
                // A parameter that gives no info is left out, so positions in `params_` can differ
                // from the plug-in's own indexes; use `id` to address one.
                continue;
            }
            ParamEntry p;
            p.id = info.id;
            p.title = Utf16ToUtf8(info.title, 128);
            p.units = Utf16ToUtf8(info.units, 128);
            p.stepCount = info.stepCount;
            p.defaultNormalized = info.defaultNormalizedValue;
            p.flags = info.flags;
            params_.push_back(p);
        }
    }
    return {};
}

common::Error Instance::Start(double rate, int32_t maxBlock, int32_t processMode) {
    rate_ = rate;
    mode_ = processMode;
    for (vst3::BusDirection dir : {vst3::kInput, vst3::kOutput}) {
        const int32_t buses = component_->lpVtbl->getBusCount(component_, vst3::kAudio, dir);
        for (int32_t b = 0; b < buses; ++b) {
            // Only the first audio bus in each direction is switched on, which fits `Process`,
            // where one input and one output bus are passed.
            component_->lpVtbl->activateBus(component_, vst3::kAudio, dir, b, b == 0 ? 1 : 0);
        }
    }
    vst3::SpeakerArrangement in = vst3::kStereo, out = vst3::kStereo;
    processor_->lpVtbl->setBusArrangements(processor_, &in, 1, &out, 1);
    vst3::ProcessSetup setup{processMode, vst3::kSample32, maxBlock, rate};
    // VST 3 takes the processing setup only while the component is inactive, so this has to come
    // before `setActive`.
    if (processor_->lpVtbl->setupProcessing(processor_, &setup) != vst3::kResultOk) {
        return common::Errorf("processing setup failed at %v Hz, %d samples", rate, maxBlock);
    }
    if (component_->lpVtbl->setActive(component_, 1) != vst3::kResultOk) {
        return common::Errorf("activation failed");
    }
    active_ = true;
    // Some plug-ins answer kNotImplemented here; processing goes on regardless.
    processor_->lpVtbl->setProcessing(processor_, 1);
    processing_ = true;
    return {};
}

void Instance::Stop() {
    // Undoes `Start` in reverse. Clearing the flags makes a second call do nothing, and before a
    // successful `Start` no plug-in pointer is touched.
    if (processing_) processor_->lpVtbl->setProcessing(processor_, 0);
    if (active_) component_->lpVtbl->setActive(component_, 0);
    processing_ = active_ = false;
}

Instance::~Instance() {
    Stop();
    // Terminate comes before the releases, as the component must still exist for it. `handler_` is
    // a member and is destroyed after this body, so the plug-in can still call it during teardown.
    if (initialized_) component_->lpVtbl->terminate(component_);
    if (controller_ != nullptr) controller_->lpVtbl->release(controller_);
    if (processor_ != nullptr) processor_->lpVtbl->release(processor_);
    if (component_ != nullptr) component_->lpVtbl->release(component_);
}

const ParamEntry* Instance::FindParam(const std::string& title) const {
    // Exact titles are tried over the whole list first: with "GAIN" before "Gain", asking for
    // "Gain" finds the second, while "gain" finds the first. The pointer returned leads into
    // `params_`.
    for (const ParamEntry& p : params_) {
        if (p.title == title) return &p;
    }
    for (const ParamEntry& p : params_) {
        if (strcasecmp(p.title.c_str(), title.c_str()) == 0) return &p;
    }
    return nullptr;
}

common::Result<double> Instance::ParseValue(const ParamEntry& p, const std::string& text) const {
    char16_t buf[128];
    Utf8ToUtf16(text, buf);
    double v = 0;
    // Having no controller and a refusal by the plug-in end in the same error. The text tested is
    // what fits in 127 UTF-16 units.
    if (controller_ == nullptr ||
        controller_->lpVtbl->getParamValueByString(controller_, p.id, buf, &v) != vst3::kResultOk) {
        return {0, common::Errorf("%q does not take the value %q", p.title, text)};
    }
    return {v, {}};
}

std::string Instance::FormatValue(const ParamEntry& p, double normalized) const {
    // Zeroed so that a plug-in that answers OK but writes nothing yields an empty text.
    char16_t buf[128] = {};
    if (controller_ == nullptr || controller_->lpVtbl->getParamStringByValue(
                                      controller_, p.id, normalized, buf) != vst3::kResultOk) {
        return common::FormatShortest(normalized);
    }
    return Utf16ToUtf8(buf, 128);
}

void Instance::SetNormalized(vst3::ParamID id, double normalized) {
    if (controller_ != nullptr)
        controller_->lpVtbl->setParamNormalized(controller_, id, normalized);
}

uint32_t Instance::Latency() const {
    // Needs a successful `Create`, as `processor_` is used unchecked here and in `Process`.
    return processor_->lpVtbl->getLatencySamples(processor_);
}

common::Error Instance::Process(float* const in[2], float* const out[2], int32_t n,
                                ParameterChanges& changes, int64_t projectSample) {
    // The bus and context records live on this stack frame, so their pointers hold only for the
    // length of the `process` call.
    vst3::AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = const_cast<float**>(in);
    vst3::AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = const_cast<float**>(out);

    vst3::ProcessContext ctx{};
    // The flags tell the plug-in which context fields it may read, so a flag and the field it
    // covers must be changed together.
    ctx.state = vst3::kPlaying | vst3::kTempoValid | vst3::kTimeSigValid |
                vst3::kProjectTimeMusicValid | vst3::kContTimeValid;
    ctx.sampleRate = rate_;
    ctx.projectTimeSamples = projectSample;
    ctx.continousTimeSamples = projectSample;
    ctx.tempo = 120;
    ctx.timeSigNumerator = 4;
    ctx.timeSigDenominator = 4;
    // Position in quarter notes: sample 24000 at 48000 Hz is 0.5 s, and at 120 beats per minute
    // that gives 1.0.
    ctx.projectTimeMusic = static_cast<double>(projectSample) / rate_ * ctx.tempo / 60.0;

    // These lists are reused between blocks, so what the plug-in reported last time is dropped
    // first. `changes` belongs to the caller and is not cleared here.
    outChanges_.Clear();
    inEvents_.events.clear();
    outEvents_.events.clear();
    vst3::ProcessData data{};
    data.processMode = mode_;
    data.symbolicSampleSize = vst3::kSample32;
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes.iface();
    data.outputParameterChanges = outChanges_.iface();
    data.inputEvents = inEvents_.iface();
    data.outputEvents = outEvents_.iface();
    data.processContext = &ctx;
    if (processor_->lpVtbl->process(processor_, &data) != vst3::kResultOk) {
        return common::Errorf("process failed at sample %d", projectSample);
    }
    return {};
}

vst3::tresult SetBusArrangements(vst3::IAudioProcessor* audio,
                                 std::vector<vst3::SpeakerArrangement> inputs,
                                 std::vector<vst3::SpeakerArrangement> outputs) {
    // The vectors are taken by value, so the call gets writable arrays without touching the
    // caller's lists.
    return audio->lpVtbl->setBusArrangements(audio, inputs.data(),
                                             static_cast<int32_t>(inputs.size()), outputs.data(),
                                             static_cast<int32_t>(outputs.size()));
}

}  // namespace vst3host
