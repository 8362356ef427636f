/*
 * Builds a stereo signal that depends only on rate and length, so renders of it can be compared
 * from run to run. The first three quarters are a sweep, the rest a rotation of three kinds of
 * burst.
 */
#include "tools/render/signal.hpp"

#include <cmath>

namespace render {

Audio TestSignal(double rate, double seconds) {
    Audio a;
    a.rate = rate;
    const auto total = static_cast<size_t>(std::llround(rate * seconds));
    a.left.assign(total, 0.0f);
    a.right.assign(total, 0.0f);
    // Three quarters sweep 20 Hz -> 20 kHz (capped below Nyquist), left loud
    // and right quieter so both sides of the saturation curve are heard.
    const size_t sweep = total * 3 / 4;
    // At 32000 Hz the sweep ends at 14400 Hz.
    const double f0 = 20, f1 = std::fmin(20000, rate * 0.45);
    const double duration = static_cast<double>(sweep) / rate;
    const double k = std::log(f1 / f0);
    for (size_t i = 0; i < sweep; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The integral of a frequency growing as f0 * exp(k * t / duration), which keeps the phase
        // continuous. Equal times cover equal ratios: halfway from 20 to 20000 Hz it passes about
        // 632 Hz.
        const double phase = 2 * M_PI * f0 * duration / k * (std::exp(t / duration * k) - 1);
        // Ramps over 10 ms at both ends, so the sweep starts and stops without a click.
        const double fade = std::fmin(1.0, std::fmin(t, duration - t) / 0.01);
        a.left[i] = static_cast<float>(0.9 * fade * std::sin(phase));
        a.right[i] = static_cast<float>(0.3 * fade * std::sin(phase));
    }
    // Then decaying bursts every 125 ms: clicks, low thumps and noise hits.
    uint32_t noise = 12345;
    // At 48000 Hz a burst starts every 6000 samples and lasts 4800, leaving 25 ms of silence
    // before the next.
    for (size_t start = sweep, n = 0; start < total; start += static_cast<size_t>(rate / 8), ++n) {
        for (size_t i = 0; i < static_cast<size_t>(rate / 10) && start + i < total; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double env = std::exp(-t * 40);
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits scaled to the range from -1 up to, but not including, 1.
            const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            double v = 0;
            switch (n % 3) {
                case 0:
                    v = i == 0 ? 1.0 : 0.0;
                    break;
                case 1:
                    v = 1.2 * env * std::sin(2 * M_PI * 60 * t);
                    break;
                default:
                    v = 0.8 * env * white;
                    break;
            }
            a.left[start + i] = static_cast<float>(v);
            // Inverted and at half level, so the two channels differ in sign as well as in
            // loudness.
            a.right[start + i] = static_cast<float>(-v * 0.5);
        }
    }
    return a;
}

}  // namespace render
