/*
 * Translates between errors and signed codes through one table, whose order fixes the codes: entry
 * i stands for -(i + 1).
 */
#include "vst3/errors.hpp"

namespace vst3 {

namespace {

const common::Error* const kNumbered[] = {
    &ErrNotImplemented, &ErrInvalidArgument, &ErrNilStream,  &ErrShortRead,
    &ErrInvalidLength,  &ErrStreamFailure,   &ErrShortWrite,
};
constexpr int32_t kCount = static_cast<int32_t>(std::size(kNumbered));

}  // namespace

common::Error ErrorFromCode(int32_t code) {
    // Checking the range first keeps the negation from overflowing. Code -3 gives index 2,
    // ErrNilStream.
    if (code <= -1 && code >= -kCount) return *kNumbered[-code - 1];
    return common::Error::New("unknown error");
}

int32_t ErrorCode(const common::Error& err) {
    for (int32_t i = 0; i < kCount; ++i) {
        if (err.Is(*kNumbered[i])) return -(i + 1);
    }
    return 0;
}

}  // namespace vst3
