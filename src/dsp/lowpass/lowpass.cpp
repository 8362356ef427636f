/*
 * Forwards to pass::ButterworthLP and drops its error, so an empty vector is the only sign of
 * failure.
 */
#include "dsp/lowpass/lowpass.hpp"

#include "dsp/pass/butterworth.hpp"

namespace dsp::lowpass {

std::vector<biquad::Coefficients> Butterworth(int order, double freq, double sampleRate) {
    auto result = pass::ButterworthLP(order, freq, sampleRate);
    if (result.err) return {};
    return std::move(result.value);
}

}  // namespace dsp::lowpass
