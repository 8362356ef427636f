// A host IBStream over memory, with knobs for the failures hosts show:
// failing tell/seek/read/write, short reads, a write limit.
#pragma once

#include <cstdint>
#include <vector>

#include "vst3/ibstream.hpp"

namespace vst3host {

class MemoryStream {
  public:
    MemoryStream();
    explicit MemoryStream(std::vector<uint8_t> bytes);
    vst3::IBStream* iface() { return reinterpret_cast<vst3::IBStream*>(&face_); }

    std::vector<uint8_t> bytes;
    int64_t position = 0;

    // Nonzero: the call answers this result and does nothing.
    vst3::tresult tellResult = 0, seekResult = 0, readResult = 0, writeResult = 0;
    // Each read delivers at most this many bytes (0: no limit).
    int32_t maxRead = 0;
    // Writes stop after this many bytes in all (-1: no limit).
    int64_t writeLimit = -1;

    int reads = 0, writes = 0, seeks = 0, tells = 0;

  private:
    struct Face {
        const vst3::IBStreamVtbl* vtbl;
        MemoryStream* owner;
    };
    static vst3::tresult query(void*, const char*, void**);
    static uint32_t refNoop(void*);
    static vst3::tresult read(void* self, void* buffer, int32_t n, int32_t* done);
    static vst3::tresult write(void* self, void* buffer, int32_t n, int32_t* done);
    static vst3::tresult seek(void* self, int64_t pos, int32_t mode, int64_t* result);
    static vst3::tresult tell(void* self, int64_t* pos);

    Face face_;
};

}  // namespace vst3host
