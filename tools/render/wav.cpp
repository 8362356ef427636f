/*
 * Converts between libsndfile's interleaved frames and separate left and right sample vectors.
 * Both directions hold the whole file in memory and close the handle before checking the outcome,
 * so the later error returns leak nothing.
 */
#include "tools/render/wav.hpp"

#include <sndfile.h>

#include "common/format.hpp"

namespace render {

common::Result<Audio> ReadWav(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // With no handle to ask, a null argument fetches the error of the failed open.
    if (f == nullptr)
        return {{}, common::Errorf("render: read %q: %s", path, sf_strerror(nullptr))};
    Audio a;
    a.rate = info.samplerate;
    std::vector<float> inter(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, inter.data(), info.frames);
    sf_close(f);
    if (info.channels < 1 || info.channels > 2) {
        return {
            {},
            common::Errorf("render: %q has %d channels; mono or stereo only", path, info.channels)};
    }
    // Sized by the frames actually read, which can be fewer than the header announced.
    const auto frames = static_cast<size_t>(got);
    a.left.resize(frames);
    a.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        a.left[i] = inter[i * static_cast<size_t>(info.channels)];
        // Stereo frame 3 takes samples 6 and 7; in mono the added term is 0, so both sides take
        // sample 3.
        a.right[i] = inter[i * static_cast<size_t>(info.channels) + (info.channels - 1)];
    }
    return {a, {}};
}

// The right channel must hold at least audio.frames() samples, as it is indexed up to that count.
common::Error WriteWav(const std::string& path, const Audio& audio) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(audio.rate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) return common::Errorf("render: write %q: %s", path, sf_strerror(nullptr));
    std::vector<float> inter(audio.frames() * 2);
    for (size_t i = 0; i < audio.frames(); ++i) {
        inter[2 * i] = audio.left[i];
        inter[2 * i + 1] = audio.right[i];
    }
    const sf_count_t put =
        sf_writef_float(f, inter.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(f);
    // Counts are in frames, not samples, so they compare directly with audio.frames().
    if (put != static_cast<sf_count_t>(audio.frames())) {
        return common::Errorf("render: write %q: short write", path);
    }
    return {};
}

}  // namespace render
