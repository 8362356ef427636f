// The runtime entries behind every host-facing table slot. Each finds its
// instance by handle, runs inside the failure guard and maps the outcome to a
// result code; none lets a failure reach the host. Thread notes name the host
// thread that normally makes the call.
#pragma once

#include <cstdint>

#include "plugin/registry.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "vst3/factory.hpp"
#include "vst3/units.hpp"

namespace plugin {

// Factory (any host thread).
void GoGetFactoryInfo(vst3::PFactoryInfo* info) noexcept;
int32_t GoCountClasses() noexcept;
vst3::tresult GoGetClassInfo(int32_t index, vst3::PClassInfo* info) noexcept;
// The new instance's Component record with one reference, or null.
void* GoCreateInstance(const char* cid) noexcept;

// Final release (the thread that dropped the last reference).
void GoReleaseComponent(Handle h) noexcept;

// IComponent (UI thread).
vst3::tresult GoComponentInitialize(Handle h, void* context) noexcept;
vst3::tresult GoComponentTerminate(Handle h) noexcept;
vst3::tresult GoComponentSetIoMode(Handle h, int32_t mode) noexcept;
int32_t GoComponentGetBusCount(Handle h, int32_t type, int32_t dir) noexcept;
vst3::tresult GoComponentGetBusInfo(Handle h, int32_t type, int32_t dir, int32_t index,
                                    vst3::BusInfo* bus) noexcept;
vst3::tresult GoComponentActivateBus(Handle h, int32_t type, int32_t dir, int32_t index,
                                     int32_t state) noexcept;
vst3::tresult GoComponentSetActive(Handle h, int32_t state) noexcept;
vst3::tresult GoComponentSetState(Handle h, void* stream) noexcept;
vst3::tresult GoComponentGetState(Handle h, void* stream) noexcept;

// IAudioProcessor (UI thread, except GoAudioProcess on the audio thread).
vst3::tresult GoAudioSetBusArrangements(Handle h, vst3::SpeakerArrangement* inputs, int32_t numIns,
                                        vst3::SpeakerArrangement* outputs,
                                        int32_t numOuts) noexcept;
vst3::tresult GoAudioGetBusArrangement(Handle h, int32_t dir, int32_t index,
                                       vst3::SpeakerArrangement* arr) noexcept;
vst3::tresult GoAudioCanProcessSampleSize(Handle h, int32_t size) noexcept;
uint32_t GoAudioGetLatencySamples(Handle h) noexcept;
vst3::tresult GoAudioSetupProcessing(Handle h, vst3::ProcessSetup* setup) noexcept;
vst3::tresult GoAudioSetProcessing(Handle h, int32_t state) noexcept;
vst3::tresult GoAudioProcess(Handle h, vst3::ProcessData* data) noexcept;
uint32_t GoAudioGetTailSamples(Handle h) noexcept;

// IEditController (UI thread).
vst3::tresult GoEditControllerSetComponentState(Handle h, void* stream) noexcept;
vst3::tresult GoEditControllerSetState(Handle h, void* stream) noexcept;
vst3::tresult GoEditControllerGetState(Handle h, void* stream) noexcept;
int32_t GoEditControllerGetParameterCount(Handle h) noexcept;
vst3::tresult GoEditControllerGetParameterInfo(Handle h, int32_t index,
                                               vst3::ParameterInfo* info) noexcept;
vst3::tresult GoEditControllerGetParamStringByValue(Handle h, uint32_t id, double value,
                                                    vst3::TChar* string) noexcept;
vst3::tresult GoEditControllerGetParamValueByString(Handle h, uint32_t id, vst3::TChar* string,
                                                    double* value) noexcept;
double GoEditControllerNormalizedParamToPlain(Handle h, uint32_t id, double value) noexcept;
double GoEditControllerPlainParamToNormalized(Handle h, uint32_t id, double plain) noexcept;
double GoEditControllerGetParamNormalized(Handle h, uint32_t id) noexcept;
vst3::tresult GoEditControllerSetParamNormalized(Handle h, uint32_t id, double value) noexcept;
vst3::tresult GoEditControllerSetComponentHandler(Handle h, void* handler) noexcept;
// The new IPlugView with one reference, or null. `controller` is the
// IEditController face that asked.
void* GoEditControllerCreateView(Handle h, void* controller, const char* name) noexcept;

// IMidiMapping (UI thread).
int32_t GoHasMIDIControllerMapping(Handle h) noexcept;
vst3::tresult GoGetMIDIControllerAssignment(Handle h, int32_t busIndex, int32_t channel,
                                            int32_t controller, uint32_t* id) noexcept;

// IUnitInfo (UI thread).
int32_t GoFactoryProgramListCount(Handle h) noexcept;
vst3::tresult GoFactoryProgramListInfo(Handle h, vst3::ProgramListInfo* info) noexcept;
vst3::tresult GoFactoryProgramName(Handle h, int32_t listID, int32_t index,
                                   vst3::TChar* name) noexcept;

}  // namespace plugin
