// Runtime entries of IAudioProcessor.
#include <span>

#include "plugin/component.hpp"
#include "plugin/entries.hpp"
#include "plugin/helpers.hpp"

namespace plugin {

vst3::tresult GoAudioSetBusArrangements(Handle h, vst3::SpeakerArrangement* inputs, int32_t numIns,
                                        vst3::SpeakerArrangement* outputs,
                                        int32_t numOuts) noexcept {
    return entryResult("GoAudioSetBusArrangements", h, [&](componentWrapper& w) {
        // The counts are checked before the casts to size_t, because a negative count would become
        // an enormous span length. A null array is accepted with a count of 0 and gives an empty
        // span, so an effect without inputs can pass null and 0.
        if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
            (numOuts > 0 && outputs == nullptr)) {
            return vst3::kResultFalse;
        }
        return resultOf(w.component->SetBusArrangements(
            std::span<const vst3::SpeakerArrangement>(inputs, static_cast<size_t>(numIns)),
            std::span<const vst3::SpeakerArrangement>(outputs, static_cast<size_t>(numOuts))));
    });
}

vst3::tresult GoAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                       vst3::SpeakerArrangement* arr) noexcept {
    return entryResult("GoAudioGetBusArrangement", h, [&](componentWrapper& w) {
        auto r = w.component->GetBusArrangement(dir, index);
        // On either failure the host's cell keeps its old value. The component is asked first, so
        // a null arr is noticed after the lookup has run.
        if (r.err || arr == nullptr) return vst3::kResultFalse;
        *arr = r.value;
        return vst3::kResultOk;
    });
}

vst3::tresult GoAudioCanProcessSampleSize(Handle h, int32_t size) noexcept {
    return entryResult("GoAudioCanProcessSampleSize", h, [&](componentWrapper& w) {
        // The component judges the size itself; resultOf only turns its outcome into the code the
        // host gets.
        return resultOf(w.component->CanProcessSampleSize(size));
    });
}

uint32_t GoAudioGetLatencySamples(Handle h) noexcept {
    return entryValue<uint32_t>("GoAudioGetLatencySamples", h, 0, 0, [&](componentWrapper& w) {
        return w.component->GetLatencySamples();
    });
}

uint32_t GoAudioGetTailSamples(Handle h) noexcept {
    return entryValue<uint32_t>("GoAudioGetTailSamples", h, 0, 0,
                                [&](componentWrapper& w) { return w.component->GetTailSamples(); });
}

vst3::tresult GoAudioSetupProcessing(Handle h, vst3::ProcessSetup* setup) noexcept {
    return entryResult("GoAudioSetupProcessing", h, [&](componentWrapper& w) {
        // A null setup is handed on instead of being refused here, so the component chooses the
        // answer to it.
        if (setup == nullptr) return resultOf(w.component->SetupProcessing(nullptr));
        // The component gets the address of a copy that lives for this call alone. It has to copy
        // what it wants to keep, and nothing it might change in the copy reaches the host's
        // struct.
        vst3::ProcessSetup copy{setup->processMode, setup->symbolicSampleSize,
                                setup->maxSamplesPerBlock, setup->sampleRate};
        return resultOf(w.component->SetupProcessing(&copy));
    });
}

vst3::tresult GoAudioSetProcessing(Handle h, int32_t state) noexcept {
    return entryResult("GoAudioSetProcessing", h, [&](componentWrapper& w) {
        // The host's integer is read as a flag: 0 stops, while 1, 2 or -1 all start processing.
        return resultOf(w.component->SetProcessing(state != 0));
    });
}

}  // namespace plugin
