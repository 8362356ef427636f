/*
 * Implements CLAP's stream callbacks over byte vectors. Each constructor stores the object's own
 * address in ctx, and the static callback casts it back, so an object must stay in place while its
 * stream is in use.
 */
#include "tools/host/clap/streams.hpp"

#include <algorithm>
#include <cstring>

namespace claphost {

OutStream::OutStream(uint64_t maxPerCall) : maxPerCall_(maxPerCall) {
    stream_.ctx = this;
    stream_.write = write;
}

int64_t OutStream::write(const clap::OStream* s, const void* buffer, uint64_t size) {
    auto* self = static_cast<OutStream*>(s->ctx);
    // Checked before the subtraction below, which would otherwise wrap around.
    if (self->bytes_.size() >= self->failAfter_) return -1;
    // With 10 bytes stored, a failure limit of 12 and a request for 8, 2 bytes are taken; the next
    // call returns -1.
    const uint64_t n = std::min({size, self->maxPerCall_, self->failAfter_ - self->bytes_.size()});
    const auto* p = static_cast<const uint8_t*>(buffer);
    self->bytes_.insert(self->bytes_.end(), p, p + n);
    return static_cast<int64_t>(n);
}

InStream::InStream(std::vector<uint8_t> bytes, uint64_t maxPerCall)
    : bytes_(std::move(bytes)), maxPerCall_(maxPerCall) {
    stream_.ctx = this;
    stream_.read = read;
}

int64_t InStream::read(const clap::IStream* s, void* buffer, uint64_t size) {
    auto* self = static_cast<InStream*>(s->ctx);
    if (self->pos_ >= self->failAfter_) return -1;
    // At the end of the data this gives 0, which CLAP reads as end of stream.
    const uint64_t n = std::min(
        {size, self->maxPerCall_, self->bytes_.size() - self->pos_, self->failAfter_ - self->pos_});
    if (n > 0) std::memcpy(buffer, self->bytes_.data() + self->pos_, n);
    self->pos_ += n;
    return static_cast<int64_t>(n);
}

}  // namespace claphost
