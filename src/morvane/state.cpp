/*
 * Saves and restores a six-byte chunk: four tag bytes, the mode and the transitionReset_ flag, so
 * the published variant with the flag set writes M V 0 1, then 0 and 1.
 */
#include "framework/state/io.hpp"
#include "morvane/processor.hpp"

namespace morvane {
namespace {

constexpr uint8_t kMagic[4] = {'M', 'V', '0', '1'};
constexpr size_t kStateSize = 6;

}  // namespace

common::Error processor::SaveCustomState(framework::state::Writer& w) {
    const uint8_t chunk[kStateSize] = {kMagic[0],
                                       kMagic[1],
                                       kMagic[2],
                                       kMagic[3],
                                       static_cast<uint8_t>(mode_),
                                       static_cast<uint8_t>(transitionReset_.load() ? 1 : 0)};
    return framework::state::WriteAll(w, chunk);
}

common::Error processor::LoadCustomState(framework::state::Reader& r) {
    // One byte more than the chunk, so a longer chunk shows.
    uint8_t chunk[kStateSize + 1] = {};
    size_t got = 0;
    // A reader may deliver the chunk in pieces, and bytes that arrive together with the end of the
    // stream are counted before the loop stops.
    while (got < sizeof chunk) {
        auto read = r.Read(std::span<uint8_t>(chunk + got, sizeof chunk - got));
        got += read.value;
        if (read.err.Is(framework::state::ErrEOF)) break;
        if (read.err) return read.err;
        if (read.value == 0) break;
    }
    // The mode must match, so one variant rejects the other's state; the retained one also accepts
    // no set flag. A rejected chunk leaves transitionReset_ as it was.
    const bool valid = got == kStateSize && chunk[0] == kMagic[0] && chunk[1] == kMagic[1] &&
                       chunk[2] == kMagic[2] && chunk[3] == kMagic[3] &&
                       chunk[4] == static_cast<uint8_t>(mode_) && chunk[5] <= 1 &&
                       (mode_ == kind::published || chunk[5] == 0);
    if (!valid) return errCustomState;
    transitionReset_.store(chunk[5] == 1);
    return {};
}

}  // namespace morvane
