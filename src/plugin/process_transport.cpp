// The host's transport for the block and for each stretch of it.
#include "plugin/process_call.hpp"

namespace plugin {

void updateTransport(framework::process::TransportInfo& t, const vst3::ProcessContext* pc) {
    // The struct is kept between blocks, so without this reset a value the host no longer marks
    // valid would survive from an earlier block.
    t = {};
    if (pc == nullptr) return;
    const uint32_t s = pc->state;
    t.IsPlaying = (s & vst3::kPlaying) != 0;
    t.IsRecording = (s & vst3::kRecording) != 0;
    t.IsCycling = (s & vst3::kCycleActive) != 0;
    // From here on a value is copied only when its state bit is set; otherwise it keeps its reset
    // default, so readers test the Has flag first.
    t.HasTempo = (s & vst3::kTempoValid) != 0;
    if (t.HasTempo) t.Tempo = pc->tempo;
    t.HasTimeSignature = (s & vst3::kTimeSigValid) != 0;
    if (t.HasTimeSignature) {
        t.TimeSigNumerator = pc->timeSigNumerator;
        t.TimeSigDenominator = pc->timeSigDenominator;
    }
    t.HasMusicalTime = (s & vst3::kProjectTimeMusicValid) != 0;
    if (t.HasMusicalTime) t.ProjectTimeMusic = pc->projectTimeMusic;
    t.HasBarPosition = (s & vst3::kBarPositionValid) != 0;
    if (t.HasBarPosition) t.BarPositionMusic = pc->barPositionMusic;
    // Independent of IsCycling: the host can give the range while cycling is off.
    t.HasCycle = (s & vst3::kCycleValid) != 0;
    if (t.HasCycle) {
        t.CycleStartMusic = pc->cycleStartMusic;
        t.CycleEndMusic = pc->cycleEndMusic;
    }
    // Taken from any non-null context, with no state bit tested.
    t.ProjectTimeSamples = pc->projectTimeSamples;
    t.HasContinuousTime = (s & vst3::kContTimeValid) != 0;
    if (t.HasContinuousTime) t.ContinuousTimeSamples = pc->continousTimeSamples;
    // No flag of its own records whether the clock was given.
    if ((s & vst3::kClockValid) != 0) t.SamplesToNextClock = pc->samplesToNextClock;
}

}  // namespace plugin
