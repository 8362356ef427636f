/*
 * Wraps the host's stream table so that each outcome is a value paired with an error. Read, Write,
 * Seek and Tell make at most one host call each, after checking the stream pointer for null.
 * ReadAll measures the stream with Tell and Seek and then loops over Read, with readChunked as its
 * fallback; WriteAll loops over Write. The stream's position is shared by all of them, so the
 * order of calls matters. The stream pointer is borrowed: no reference is added or released here.
 */
#include "vst3/stream.hpp"

#include <algorithm>
#include <limits>

#include "common/format.hpp"
#include "vst3/errors.hpp"

namespace vst3 {

namespace {

// The host's counts are int32_t, so one call can move at most 2147483647 bytes.
constexpr size_t kMaxCount = std::numeric_limits<int32_t>::max();

common::Error streamError(const char* op, tresult code) {
    return StreamError{op, code}.Err();
}

}  // namespace

std::string StreamError::Text() const {
    return common::Sprintf("vst3: stream %s failed with tresult 0x%08X", Op,
                           static_cast<uint32_t>(Code));
}

common::Error StreamError::Err() const {
    // Wrapping ErrStreamFailure lets ErrorCode recognise the error and return -6, while the text
    // keeps the operation and the host's own code.
    return common::Error::New(Text(), {ErrStreamFailure});
}

common::Result<int32_t> StreamWrapper::Read(std::span<uint8_t> buf) {
    if (stream_ == nullptr) return {0, ErrNilStream};
    if (buf.empty()) return {0, {}};
    // An oversized buffer is clamped, not refused, since callers must cope with short reads
    // anyway.
    const auto want = static_cast<int32_t>(std::min(buf.size(), kMaxCount));
    int32_t got = 0;
    const tresult r = stream_->lpVtbl->read(stream_, buf.data(), want, &got);
    if (r != kResultOk) return {0, streamError("read", r)};
    // A count outside what was asked cannot be trusted as a length.
    if (got < 0 || got > want) return {0, ErrInvalidLength};
    return {got, {}};
}

common::Result<int32_t> StreamWrapper::Write(std::span<const uint8_t> buf) {
    if (stream_ == nullptr) return {0, ErrNilStream};
    if (buf.empty()) return {0, {}};
    // Refused rather than clamped, as a partial write would look complete to the caller; WriteAll
    // does the splitting.
    if (buf.size() > kMaxCount) return {0, ErrInvalidLength};
    const auto size = static_cast<int32_t>(buf.size());
    int32_t written = 0;
    const tresult r =
        stream_->lpVtbl->write(stream_, const_cast<uint8_t*>(buf.data()), size, &written);
    if (r != kResultOk) return {0, streamError("write", r)};
    // Keeps the actual count beside the error, so the caller can tell how much went out.
    if (written != size) return {written, ErrShortWrite};
    return {written, {}};
}

common::Result<int64_t> StreamWrapper::Seek(int64_t pos, int32_t mode) {
    if (stream_ == nullptr) return {0, ErrNilStream};
    int64_t result = 0;
    const tresult r = stream_->lpVtbl->seek(stream_, pos, mode, &result);
    if (r != kResultOk) return {0, streamError("seek", r)};
    return {result, {}};
}

common::Result<int64_t> StreamWrapper::Tell() {
    if (stream_ == nullptr) return {0, ErrNilStream};
    int64_t pos = 0;
    const tresult r = stream_->lpVtbl->tell(stream_, &pos);
    if (r != kResultOk) return {0, streamError("tell", r)};
    return {pos, {}};
}

common::Result<std::vector<uint8_t>> StreamWrapper::ReadAll() {
    if (stream_ == nullptr) return {{}, ErrNilStream};
    // Without a known start, seeking to the end would lose the way back:
    // read from where the stream stands instead.
    const auto start = Tell();
    if (start.err) return readChunked();
    const auto end = Seek(0, SeekEnd);
    if (end.err) return readChunked();
    const int64_t length = end.value - start.value;
    // Nothing lies ahead of the start position. That is an empty result, not an error, but the
    // position must still be put back.
    if (length <= 0) {
        if (auto back = Seek(start.value, SeekSet); back.err) return {{}, back.err};
        return {{}, {}};
    }
    if (length > MaxStreamSize) return {{}, ErrInvalidLength};
    if (Seek(start.value, SeekSet).err) return readChunked();
    // The size is the stream's claim, not its content: the buffer grows with
    // what the reads deliver (each step at most doubling it), so a stream
    // that claims far more than it holds costs no more than it delivers.
    std::vector<uint8_t> buf;
    const auto claimed = static_cast<size_t>(length);
    size_t filled = 0;
    while (filled < claimed) {
        if (filled == buf.size()) {
            // Grows only when full, so a short read first fills the space left. With 10000 bytes
            // claimed and full reads, the size goes 4096, 8192, 10000.
            buf.resize(filled + std::min(claimed - filled, std::max(readChunkSize, filled)));
        }
        const auto n = Read(std::span<uint8_t>(buf).subspan(filled));
        if (n.err) return {{}, n.err};
        // The stream ended before its claimed size; the resize below trims the buffer to what
        // arrived, and this counts as success.
        if (n.value == 0) break;
        filled += static_cast<size_t>(n.value);
    }
    buf.resize(filled);
    return {std::move(buf), {}};
}

common::Result<std::vector<uint8_t>> StreamWrapper::readChunked() {
    std::vector<uint8_t> out;
    uint8_t chunk[readChunkSize];
    for (;;) {
        const auto n = Read(chunk);
        if (n.err) return {{}, n.err};
        if (n.value == 0) break;
        out.insert(out.end(), chunk, chunk + n.value);
        // Checked after each append, so the buffer passes the limit by at most one chunk before
        // the read is given up.
        if (out.size() > static_cast<size_t>(MaxStreamSize)) return {{}, ErrInvalidLength};
        if (static_cast<size_t>(n.value) < readChunkSize) break;
    }
    return {std::move(out), {}};
}

common::Error StreamWrapper::WriteAll(std::span<const uint8_t> buf) {
    if (stream_ == nullptr) return ErrNilStream;
    while (!buf.empty()) {
        // Keeps each piece within Write's limit. Write reports a short count as an error, so
        // advancing by the full piece size is correct.
        const auto piece = buf.first(std::min(buf.size(), kMaxCount));
        if (auto n = Write(piece); n.err) return n.err;
        buf = buf.subspan(piece.size());
    }
    return {};
}

}  // namespace vst3
