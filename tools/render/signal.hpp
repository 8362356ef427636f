// The built-in test signal: a logarithmic sine sweep, then transients.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

struct Audio {
    double rate = 48000;
    std::vector<float> left, right;
    size_t frames() const { return left.size(); }
};

Audio TestSignal(double rate, double seconds);

}  // namespace render
