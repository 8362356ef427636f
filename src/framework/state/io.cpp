/*
 * Implements the in-memory and length-limited byte streams and the helpers that loop over short
 * reads. The helpers count the delivered bytes before they look at the error, since a reader may
 * return both together. A read of zero bytes without an error is taken as the end of data, which
 * keeps the loops from spinning. Integers are built byte by byte with shifts, so the stored order
 * does not depend on the machine.
 */
#include "framework/state/io.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace framework::state {

common::Result<size_t> BytesReader::Read(std::span<uint8_t> p) {
    // An empty request succeeds even at the end of the data, so it does not look like ErrEOF.
    if (p.empty()) return {0, {}};
    if (pos_ >= data_.size()) return {0, ErrEOF};
    const size_t n = std::min(p.size(), data_.size() - pos_);
    std::memcpy(p.data(), data_.data() + pos_, n);
    pos_ += n;
    return {n, {}};
}

common::Result<size_t> BufferWriter::Write(std::span<const uint8_t> p) {
    bytes_.insert(bytes_.end(), p.begin(), p.end());
    return {p.size(), {}};
}

common::Result<size_t> LimitedReader::Read(std::span<uint8_t> p) {
    if (remaining_ == 0) return {0, ErrEOF};
    // The cast cannot truncate: remaining_ is below p.size() here and so fits size_t.
    if (p.size() > remaining_) p = p.first(static_cast<size_t>(remaining_));
    common::Result<size_t> r = r_.Read(p);
    // Clamped so that a reader reporting too large a count cannot wrap remaining_ below zero.
    remaining_ -= std::min<uint64_t>(r.value, remaining_);
    return r;
}

common::Error ReadFull(Reader& r, std::span<uint8_t> buf) {
    size_t got = 0;
    while (got < buf.size()) {
        const common::Result<size_t> res = r.Read(buf.subspan(got));
        got += std::min(res.value, buf.size() - got);
        // Checked before the error: a reader that delivers the last bytes along with ErrEOF has
        // still filled the buffer.
        if (got == buf.size()) return {};
        if (res.err) {
            if (res.err.SameAs(ErrEOF)) return got == 0 ? ErrEOF : ErrUnexpectedEOF;
            return res.err;
        }
        if (res.value == 0) return got == 0 ? ErrEOF : ErrUnexpectedEOF;  // no progress
    }
    return {};
}

common::Result<std::vector<uint8_t>> ReadAll(Reader& r) {
    std::vector<uint8_t> out;
    uint8_t chunk[4096];
    for (;;) {
        const common::Result<size_t> res = r.Read(chunk);
        out.insert(out.end(), chunk, chunk + std::min(res.value, sizeof chunk));
        if (res.err) {
            if (res.err.SameAs(ErrEOF)) return {std::move(out), {}};
            // The bytes collected before the failure go back with the error.
            return {std::move(out), res.err};
        }
        if (res.value == 0) return {std::move(out), {}};
    }
}

common::Error DiscardN(Reader& r, uint64_t n) {
    uint8_t chunk[4096];
    while (n > 0) {
        // The minimum is taken in 64 bits before narrowing, so a huge n still gives a chunk of at
        // most 4096.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(n, sizeof chunk));
        const common::Result<size_t> res = r.Read(std::span<uint8_t>(chunk, want));
        n -= std::min<uint64_t>(res.value, n);
        if (n == 0) return {};
        if (res.err) return res.err;
        if (res.value == 0) return ErrEOF;
    }
    return {};
}

common::Error DiscardAll(Reader& r) {
    uint8_t chunk[4096];
    for (;;) {
        const common::Result<size_t> res = r.Read(chunk);
        if (res.err) return res.err.SameAs(ErrEOF) ? common::Error{} : res.err;
        if (res.value == 0) return {};
    }
}

common::Error WriteAll(Writer& w, std::span<const uint8_t> p) {
    const common::Result<size_t> res = w.Write(p);
    if (res.err) return res.err;
    if (res.value != p.size()) return ErrShortWrite;
    return {};
}

namespace {

template <typename T>
common::Error writeLE(Writer& w, T v) {
    uint8_t b[sizeof(T)];
    // Lowest byte first: 0x01020304 is written as 04 03 02 01.
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    return WriteAll(w, b);
}

template <typename T>
common::Error readLE(Reader& r, T& v) {
    uint8_t b[sizeof(T)];
    // Returns before v is touched, so a failed read leaves the caller's integer as it was.
    if (common::Error err = ReadFull(r, b)) return err;
    v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(b[i]) << (8 * i);
    return {};
}

}  // namespace

common::Error WriteU32(Writer& w, uint32_t v) {
    return writeLE(w, v);
}
common::Error WriteU64(Writer& w, uint64_t v) {
    return writeLE(w, v);
}
common::Error WriteF64(Writer& w, double v) {
    // Stores the exact bit pattern, so the value comes back unchanged, with no rounding through
    // text.
    return writeLE(w, std::bit_cast<uint64_t>(v));
}
common::Error ReadU32(Reader& r, uint32_t& v) {
    return readLE(r, v);
}
common::Error ReadU64(Reader& r, uint64_t& v) {
    return readLE(r, v);
}
common::Error ReadF64(Reader& r, double& v) {
    uint64_t bits;
    if (common::Error err = readLE(r, bits)) return err;
    v = std::bit_cast<double>(bits);
    return {};
}

}  // namespace framework::state
