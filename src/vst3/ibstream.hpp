// IBStream: the host's byte stream for state transfer.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

inline constexpr int32_t kIBSeekSet = 0;
inline constexpr int32_t kIBSeekCur = 1;
inline constexpr int32_t kIBSeekEnd = 2;

// Transfers count bytes in a signed 32-bit value, positions in 64 bits. The result code and the
// count are separate answers, so a caller must check both: a call may succeed and still move fewer
// bytes than asked.
struct IBStreamVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*read)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead);
    tresult (*write)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
    tresult (*seek)(void* self, int64_t pos, int32_t mode, int64_t* result);
    tresult (*tell)(void* self, int64_t* pos);
};
struct IBStream {
    const IBStreamVtbl* lpVtbl;
};

inline constexpr Uid kIBStreamIid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

}  // namespace vst3
