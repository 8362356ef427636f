// Byte readers and writers that state chunks move through, with the helpers
// the chunk code and effects' custom sections use. A reader returns the bytes
// it delivered together with an error; ErrEOF alone marks the end of data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/error.hpp"

namespace framework::state {

inline constinit const common::Error ErrEOF{"EOF"};
inline constinit const common::Error ErrUnexpectedEOF{"unexpected EOF"};
inline constinit const common::Error ErrShortWrite{"short write"};

class Reader {
  public:
    virtual ~Reader() = default;
    // Up to p.size() bytes into p; 0 bytes with ErrEOF at the end.
    virtual common::Result<size_t> Read(std::span<uint8_t> p) = 0;
};

class Writer {
  public:
    virtual ~Writer() = default;
    // A count below p.size() comes with an error.
    virtual common::Result<size_t> Write(std::span<const uint8_t> p) = 0;
};

// Reads over bytes the caller keeps alive.
class BytesReader : public Reader {
  public:
    explicit BytesReader(std::span<const uint8_t> data) : data_(data) {}
    common::Result<size_t> Read(std::span<uint8_t> p) override;
    size_t Remaining() const { return data_.size() - pos_; }

  private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// Collects written bytes in memory.
class BufferWriter : public Writer {
  public:
    common::Result<size_t> Write(std::span<const uint8_t> p) override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

// Delivers at most `limit` bytes of another reader, then ErrEOF.
class LimitedReader : public Reader {
  public:
    LimitedReader(Reader& r, uint64_t limit) : r_(r), remaining_(limit) {}
    common::Result<size_t> Read(std::span<uint8_t> p) override;
    uint64_t Remaining() const { return remaining_; }

  private:
    Reader& r_;
    uint64_t remaining_;
};

// Fills `buf` completely: ErrEOF when nothing was there, ErrUnexpectedEOF
// when the data ended part way.
common::Error ReadFull(Reader& r, std::span<uint8_t> buf);
// Everything up to the end of data (ErrEOF is not an error here).
common::Result<std::vector<uint8_t>> ReadAll(Reader& r);
// Reads and drops exactly n bytes; ErrEOF when fewer are there.
common::Error DiscardN(Reader& r, uint64_t n);
// Reads and drops everything up to the end of data.
common::Error DiscardAll(Reader& r);
// One write of all of p; a short count without an error is ErrShortWrite.
common::Error WriteAll(Writer& w, std::span<const uint8_t> p);

// Little-endian fixed-width values.
common::Error WriteU32(Writer& w, uint32_t v);
common::Error WriteU64(Writer& w, uint64_t v);
common::Error WriteF64(Writer& w, double v);
common::Error ReadU32(Reader& r, uint32_t& v);
common::Error ReadU64(Reader& r, uint64_t& v);
common::Error ReadF64(Reader& r, double& v);

}  // namespace framework::state
