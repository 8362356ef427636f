// The host's IBStream behind error results: every host call passes straight
// through the stream's table, and failures become StreamError or the numbered
// errors.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "vst3/ibstream.hpp"

namespace vst3 {

constexpr int64_t MaxStreamSize = 256ll << 20;  // the most read from one stream
constexpr size_t readChunkSize = 4096;
constexpr int32_t SeekSet = kIBSeekSet;
constexpr int32_t SeekEnd = kIBSeekEnd;

// A failed host stream call; its error unwraps to ErrStreamFailure.
struct StreamError {
    std::string Op;  // "read", "write", "seek" or "tell"
    int32_t Code = 0;

    // "vst3: stream read failed with tresult 0xFFFFFFFF"
    std::string Text() const;
    common::Error Err() const;
};

class StreamWrapper {
  public:
    explicit StreamWrapper(IBStream* stream) : stream_(stream) {}

    // One host read of up to the buffer's length; 0 means the end.
    common::Result<int32_t> Read(std::span<uint8_t> buf);
    // One host write of the whole buffer; a shorter count is ErrShortWrite.
    common::Result<int32_t> Write(std::span<const uint8_t> buf);
    common::Result<int64_t> Seek(int64_t pos, int32_t mode);
    common::Result<int64_t> Tell();

    // Every byte from the current position to the end. When the stream tells
    // its size, that many bytes at most are read, into a buffer that grows
    // with what arrives; when it cannot, it is read in chunks from where it
    // stands.
    common::Result<std::vector<uint8_t>> ReadAll();
    // The whole buffer, in one host write unless it exceeds a 32-bit count.
    common::Error WriteAll(std::span<const uint8_t> buf);

  private:
    common::Result<std::vector<uint8_t>> readChunked();

    IBStream* stream_;
};

}  // namespace vst3
