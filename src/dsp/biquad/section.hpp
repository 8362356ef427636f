// One second-order IIR section in transposed direct form II, in double
// precision: H(z) = (B0 + B1 z^-1 + B2 z^-2) / (1 + A1 z^-1 + A2 z^-2).
#pragma once

namespace dsp::biquad {

struct Coefficients {
    double B0 = 0;
    double B1 = 0;
    double B2 = 0;
    double A1 = 0;
    double A2 = 0;
};

struct Section {
    Coefficients coefficients;
    double d0 = 0;
    double d1 = 0;

    double ProcessSample(double x) {
        const Coefficients& c = coefficients;
        const double y = c.B0 * x + d0;
        d0 = c.B1 * x - c.A1 * y + d1;
        d1 = c.B2 * x - c.A2 * y;
        return y;
    }

    void Reset() { d0 = d1 = 0; }
};

}  // namespace dsp::biquad
