// morvane-guide: prints what the settings guide plots but cannot render, from
// the effect's own code: the designed allpass coefficients of the half-band
// filters and the two tanh approximations of the waveshaper.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dsp/hilbert/designer.hpp"
#include "dsp/shaper/tanh.hpp"

namespace {

const char* const kUsage =
    "usage: morvane-guide coefficients COUNT BANDWIDTH\n"
    "       morvane-guide tanh FROM TO POINTS\n"
    "       morvane-guide shape < INPUTS\n"
    "\n"
    "coefficients  the COUNT allpass coefficients designed for a transition\n"
    "              bandwidth in (0, 0.5), one a line, ascending\n"
    "tanh          POINTS inputs evenly from FROM to TO (as 32-bit floats), one a\n"
    "              line: input, rational approximation (Morvane), exponential\n"
    "              approximation (Morvane (Retained))\n"
    "shape         the same for every number read from the standard input\n";

// Accepts the text only if strtod consumed all of it: "0.1x" fails on the leftover character, and
// an empty argument fails because nothing was read.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Nine significant digits are enough to read a 32-bit float back unchanged. The first column is
// the input after narrowing, so it is the exact value both approximations received.
void printCurves(float x) {
    std::printf("%.9g %.9g %.9g\n", static_cast<double>(x),
                static_cast<double>(dsp::shaper::publishedTanh(x)),
                static_cast<double>(dsp::shaper::retainedTanh(x)));
}

// Exit status 2 marks a bad command line, as opposed to 1 for a design that failed.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "coefficients" && argc == 4) {
        double count = 0, bandwidth = 0;
        if (!number(argv[2], count) || !number(argv[3], bandwidth)) return usage();
        auto r = dsp::hilbert::DesignCoefficients(static_cast<int>(count), bandwidth);
        if (r.err) {
            std::fprintf(stderr, "%s\n", r.err.message().c_str());
            return 1;
        }
        // Seventeen significant digits preserve a double exactly.
        for (double c : r.value) std::printf("%.17g\n", c);
        return 0;
    }
    if (cmd == "tanh" && argc == 5) {
        double from = 0, to = 0, points = 0;
        // At least two points are required because the step below divides by n - 1.
        if (!number(argv[2], from) || !number(argv[3], to) || !number(argv[4], points) ||
            points < 2) {
            return usage();
        }
        const int n = static_cast<int>(points);
        for (int i = 0; i < n; ++i) {
            // Both ends are included: -1 to 1 with 5 points gives -1, -0.5, 0, 0.5, 1. The
            // position is computed in double from the index, so rounding does not build up from
            // point to point.
            printCurves(static_cast<float>(from + (to - from) * i / (n - 1)));
        }
        return 0;
    }
    // Reading stops at the end of the input or at the first text that is not a number; either way
    // the exit status is 0.
    if (cmd == "shape" && argc == 2) {
        double x = 0;
        while (std::scanf("%lf", &x) == 1) printCurves(static_cast<float>(x));
        return 0;
    }
    return usage();
}
