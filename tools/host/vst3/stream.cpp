/*
 * Serves a plug-in's stream calls from a byte vector and one cursor that reading, writing and
 * seeking share. Each of the four stream operations counts the call first, then returns its forced
 * result if one is set, before bytes or cursor change.
 */
#include "tools/host/vst3/stream.hpp"

#include <algorithm>
#include <cstring>

namespace vst3host {

MemoryStream::MemoryStream() : MemoryStream(std::vector<uint8_t>{}) {}

MemoryStream::MemoryStream(std::vector<uint8_t> b) : bytes(std::move(b)) {
    // One constant table serves all streams; only the owner pointer beside it differs.
    static constexpr vst3::IBStreamVtbl table = {query, refNoop, refNoop, read, write, seek, tell};
    face_ = {&table, this};
}

vst3::tresult MemoryStream::query(void*, const char*, void** obj) {
    *obj = nullptr;
    return vst3::kNoInterface;
}
// A constant count: references never control the stream's lifetime.
uint32_t MemoryStream::refNoop(void*) {
    return 1;
}

vst3::tresult MemoryStream::read(void* self, void* buffer, int32_t n, int32_t* done) {
    MemoryStream* s = static_cast<Face*>(self)->owner;
    ++s->reads;
    if (s->readResult != 0) return s->readResult;
    // Seeking may leave the cursor past the end, which counts as nothing available rather than a
    // negative amount.
    int64_t avail = std::max<int64_t>(0, static_cast<int64_t>(s->bytes.size()) - s->position);
    int64_t count = std::min<int64_t>(n, avail);
    // Short reads still answer kResultOk, so the caller must look at `done`. With maxRead 3, a
    // caller wanting 8 bytes gets 3, 3 and then 2.
    if (s->maxRead > 0) count = std::min<int64_t>(count, s->maxRead);
    if (count > 0) std::memcpy(buffer, s->bytes.data() + s->position, static_cast<size_t>(count));
    s->position += count;
    if (done != nullptr) *done = static_cast<int32_t>(count);
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* self, void* buffer, int32_t n, int32_t* done) {
    MemoryStream* s = static_cast<Face*>(self)->owner;
    ++s->writes;
    if (s->writeResult != 0) return s->writeResult;
    int64_t count = n;
    if (s->writeLimit >= 0) count = std::min<int64_t>(count, std::max<int64_t>(0, s->writeLimit));
    // The limit is a budget that gets used up: from 10, two writes of 6 store 6 and then 4, and
    // later ones store 0, all with kResultOk.
    if (s->writeLimit >= 0) s->writeLimit -= count;
    const size_t end = static_cast<size_t>(s->position + count);
    // Grows only, so overwriting in the middle keeps the tail; a gap left by seeking past the end
    // is filled with zeros.
    if (s->bytes.size() < end) s->bytes.resize(end);
    if (count > 0) std::memcpy(s->bytes.data() + s->position, buffer, static_cast<size_t>(count));
    s->position += count;
    if (done != nullptr) *done = static_cast<int32_t>(count);
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(void* self, int64_t pos, int32_t mode, int64_t* result) {
    MemoryStream* s = static_cast<Face*>(self)->owner;
    ++s->seeks;
    if (s->seekResult != 0) return s->seekResult;
    int64_t base = 0;
    if (mode == vst3::kIBSeekCur) base = s->position;
    if (mode == vst3::kIBSeekEnd) base = static_cast<int64_t>(s->bytes.size());
    // Clamped at the start but not at the end. In a 10-byte stream, -4 from the end gives 6 and
    // -12 gives 0. Modes other than current and end count from the start.
    s->position = std::max<int64_t>(0, base + pos);
    if (result != nullptr) *result = s->position;
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(void* self, int64_t* pos) {
    MemoryStream* s = static_cast<Face*>(self)->owner;
    ++s->tells;
    if (s->tellResult != 0) return s->tellResult;
    if (pos != nullptr) *pos = s->position;
    return vst3::kResultOk;
}

}  // namespace vst3host
