// IAudioProcessor and the records of processing setup and the process call.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// Values of symbolicSampleSize in ProcessSetup and ProcessData. The value decides which pointer of
// the AudioBusBuffers union may be read: channelBuffers32 for 0, channelBuffers64 for 1.
inline constexpr int32_t kSample32 = 0;
inline constexpr int32_t kSample64 = 1;

inline constexpr int32_t kRealtime = 0;
inline constexpr int32_t kPrefetch = 1;
inline constexpr int32_t kOffline = 2;

// One bit per speaker, so the channel count of an arrangement is its number of set bits: kStereo
// is 1 | 2 = 3, two channels, while kSpeakerM alone is one.
inline constexpr SpeakerArrangement kSpeakerL = 1 << 0;
inline constexpr SpeakerArrangement kSpeakerR = 1 << 1;
inline constexpr SpeakerArrangement kSpeakerM = 1 << 19;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// The three 32-bit fields end at byte 12 and sampleRate, aligned to 8, starts at 16, which gives
// the 24 bytes that uid.cpp asserts.
struct ProcessSetup {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t maxSamplesPerBlock;
    double sampleRate;
};

// The union holds an array of numChannels channel pointers, not interleaved samples. Bit n of
// silenceFlags marks channel n as silent.
struct AudioBusBuffers {
    int32_t numChannels;
    uint64_t silenceFlags;
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

struct Chord {
    uint8_t keyNote;
    uint8_t rootNote;
    int16_t chordMask;
};

struct FrameRate {
    uint32_t framesPerSecond;
    uint32_t flags;
};

// Bits of ProcessContext::state.
inline constexpr uint32_t kPlaying = 1 << 1;
inline constexpr uint32_t kCycleActive = 1 << 2;
inline constexpr uint32_t kRecording = 1 << 3;
// The Valid bits tell which ProcessContext fields the host has filled in. Test the bit before
// reading its field: without kTempoValid, for example, tempo may hold anything.
inline constexpr uint32_t kSystemTimeValid = 1 << 8;
inline constexpr uint32_t kProjectTimeMusicValid = 1 << 9;
inline constexpr uint32_t kTempoValid = 1 << 10;
inline constexpr uint32_t kBarPositionValid = 1 << 11;
inline constexpr uint32_t kCycleValid = 1 << 12;
inline constexpr uint32_t kTimeSigValid = 1 << 13;
inline constexpr uint32_t kSmpteValid = 1 << 14;
inline constexpr uint32_t kClockValid = 1 << 15;
inline constexpr uint32_t kChordValid = 1 << 18;
inline constexpr uint32_t kContTimeValid = 1 << 17;

// Field order and widths are binary layout: state is padded to 8 bytes, tempo lands at 72 and the
// record ends at 112. A new or reordered field would shift everything after it.
struct ProcessContext {
    uint32_t state;
    double sampleRate;
    int64_t projectTimeSamples;
    int64_t systemTime;
    int64_t continousTimeSamples;
    double projectTimeMusic;
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    double tempo;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    Chord chord;
    int32_t smpteOffsetSubframes;
    FrameRate frameRate;
    int32_t samplesToNextClock;
};

// Valid for one process call only. The five counts take 20 bytes and are padded to 24, where the
// pointers begin; the untyped ones must be cast to the interface named beside them.
struct ProcessData {
    int32_t processMode;
    int32_t symbolicSampleSize;
    int32_t numSamples;
    int32_t numInputs;
    int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    void* inputParameterChanges;   // IParameterChanges
    void* outputParameterChanges;  // IParameterChanges
    void* inputEvents;             // IEventList
    void* outputEvents;            // IEventList
    ProcessContext* processContext;
};

// Calls go by slot position, not by name, so neither the order nor a signature may change.
struct IAudioProcessorVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*setBusArrangements)(void* self, SpeakerArrangement* inputs, int32_t numIns,
                                  SpeakerArrangement* outputs, int32_t numOuts);
    tresult (*getBusArrangement)(void* self, BusDirection dir, int32_t index,
                                 SpeakerArrangement* arr);
    tresult (*canProcessSampleSize)(void* self, int32_t symbolicSampleSize);
    uint32_t (*getLatencySamples)(void* self);
    tresult (*setupProcessing)(void* self, ProcessSetup* setup);
    tresult (*setProcessing)(void* self, TBool state);
    tresult (*process)(void* self, ProcessData* data);
    uint32_t (*getTailSamples)(void* self);
};
struct IAudioProcessor {
    const IAudioProcessorVtbl* lpVtbl;
};

inline constexpr Uid kIAudioProcessorIid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

}  // namespace vst3
