/*
 * Feeds the input to a started driver block by block and collects its output, timing the whole
 * loop. Each round works out the length again, pads the input with silence past its end, hands
 * over the changes of that block and reads the latency anew. With compensation, 1000 frames, a
 * block size of 512 and a latency of 100 run as blocks of 512, 512 and 76; cutting the first 100
 * output frames leaves 1000.
 */
#include "tools/render/session.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

namespace render {

common::Result<Rendered> Render(Driver& driver, const Audio& in, std::span<const Change> changes,
                                int32_t block, bool compensate,
                                const std::function<void(size_t, size_t)>& progress) {
    Rendered r;
    r.audio.rate = in.rate;
    const size_t frames = in.frames();
    const auto size = static_cast<size_t>(block);
    std::vector<float> inL(size), inR(size);
    r.audio.left.reserve(frames + size);
    r.audio.right.reserve(frames + size);
    std::vector<Change> local;
    local.reserve(changes.size());
    size_t next = 0;
    // LV2 reports its latency from the first run on, so the length to render
    // is known only then.
    r.latency = driver.Latency();
    const auto started = std::chrono::steady_clock::now();
    for (size_t pos = 0;;) {
        const size_t total = frames + (compensate ? r.latency : 0);
        if (pos >= total) break;
        const size_t n = std::min(size, total - pos);
        for (size_t i = 0; i < n; ++i) {
            inL[i] = pos + i < frames ? in.left[pos + i] : 0.0f;
            inR[i] = pos + i < frames ? in.right[pos + i] : 0.0f;
        }
        local.clear();
        const auto start = static_cast<int64_t>(pos);
        // Relies on sorted changes: next only moves forward. Changes at or past the end of the
        // render are not delivered.
        while (next < changes.size() && changes[next].offset < start + static_cast<int64_t>(n)) {
            Change c = changes[next++];
            // Offsets become relative to the block: with blocks of 512, a change at 600 reaches
            // the second block as 88.
            c.offset = std::max<int64_t>(0, c.offset - start);
            local.push_back(c);
        }
        // Must precede taking the output pointers below, since growing a vector can move its
        // storage.
        r.audio.left.resize(pos + n);
        r.audio.right.resize(pos + n);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {r.audio.left.data() + pos, r.audio.right.data() + pos};
        // A failure returns at once, and the audio still includes the block that failed.
        if (common::Error e = driver.Process(ins, outs, static_cast<int32_t>(n), local, start)) {
            return {std::move(r), e};
        }
        r.latency = driver.Latency();
        pos += n;
        if (progress) progress(pos, frames + (compensate ? r.latency : 0));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Limited to the rendered length, so the erase stays in range if the latency exceeds it.
    const auto skip = static_cast<std::ptrdiff_t>(
        compensate ? std::min<size_t>(r.latency, r.audio.left.size()) : 0);
    r.audio.left.erase(r.audio.left.begin(), r.audio.left.begin() + skip);
    r.audio.right.erase(r.audio.right.begin(), r.audio.right.begin() + skip);
    return {std::move(r), {}};
}

}  // namespace render
