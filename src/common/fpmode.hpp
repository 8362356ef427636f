// The floating-point mode audio runs in, set for one scope.
//
// Subnormal numbers cost many cycles each on x86 and only appear in decaying
// tails, where they are inaudible; flushing them (flush-to-zero for results,
// denormals-are-zero for operands) keeps a silent tail as cheap as signal.
// The whole SSE control word is set, not only the two flushing bits, so the
// audio path's bits do not depend on the caller's mode (a host that flushes,
// one that does not, a command-line tool): round to nearest, every exception
// masked. The caller's word comes back when the scope ends, on every path.
#pragma once

#include <xmmintrin.h>

namespace common {

// Round to nearest, all exceptions masked (the power-on default 0x1F80), plus
// flush-to-zero (bit 15) and denormals-are-zero (bit 6).
inline constexpr unsigned kAudioMXCSR = 0x1F80u | 0x8000u | 0x0040u;

class AudioFloatMode {
  public:
    // A caller already in this mode (its sticky status flags aside) keeps
    // its word untouched: no write on entry or exit.
    AudioFloatMode() : saved_(_mm_getcsr()), switched_((saved_ & ~kStatus) != kAudioMXCSR) {
        if (switched_) _mm_setcsr(kAudioMXCSR);
    }
    ~AudioFloatMode() {
        if (switched_) _mm_setcsr(saved_);
    }
    AudioFloatMode(const AudioFloatMode&) = delete;
    AudioFloatMode& operator=(const AudioFloatMode&) = delete;

  private:
    static constexpr unsigned kStatus = 0x3Fu;  // the six exception flags
    unsigned saved_;
    bool switched_;
};

}  // namespace common
