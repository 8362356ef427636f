// Memory streams for state: an output stream collecting bytes and an input
// stream over bytes, each with a cap per call (hosts may move fewer bytes
// than asked) and a failure knob.
#pragma once

#include <cstdint>
#include <vector>

#include "clap/abi/core.hpp"

namespace claphost {

class OutStream {
  public:
    explicit OutStream(uint64_t maxPerCall = UINT64_MAX);
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    const clap::OStream* get() const { return &stream_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Writes fail (-1) once this many bytes are stored.
    void FailAfter(uint64_t n) { failAfter_ = n; }

  private:
    static int64_t write(const clap::OStream* s, const void* buffer, uint64_t size);

    clap::OStream stream_{};
    std::vector<uint8_t> bytes_;
    uint64_t maxPerCall_;
    uint64_t failAfter_ = UINT64_MAX;
};

class InStream {
  public:
    explicit InStream(std::vector<uint8_t> bytes, uint64_t maxPerCall = UINT64_MAX);
    InStream(const InStream&) = delete;
    InStream& operator=(const InStream&) = delete;

    const clap::IStream* get() const { return &stream_; }
    // Reads fail (-1) once this many bytes were delivered.
    void FailAfter(uint64_t n) { failAfter_ = n; }

  private:
    static int64_t read(const clap::IStream* s, void* buffer, uint64_t size);

    clap::IStream stream_{};
    std::vector<uint8_t> bytes_;
    uint64_t pos_ = 0;
    uint64_t maxPerCall_;
    uint64_t failAfter_ = UINT64_MAX;
};

}  // namespace claphost
