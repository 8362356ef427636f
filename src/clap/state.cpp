// State through the host's streams: exactly the chunk the other formats save
// (registered values including the program entry, then the effect's own
// section), so settings move between formats.
#include <cstdint>
#include <vector>

#include "clap/instance.hpp"
#include "common/format.hpp"
#include "framework/state/manager.hpp"

namespace clap {

namespace {

// Longer chunks than the parameters and the largest custom section allowed
// cannot be ours; stop reading there instead of filling memory.
constexpr size_t kMaxChunk = framework::state::maxCustomStateSize + (1u << 20);
// A stream that keeps answering "nothing moved" has failed.
constexpr int kMaxIdleCalls = 16;

bool writeAll(const OStream* s, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    int idle = 0;
    while (done < bytes.size()) {
        const int64_t n = s->write(s, bytes.data() + done, bytes.size() - done);
        if (n < 0 || static_cast<uint64_t>(n) > bytes.size() - done) return false;
        if (n == 0 && ++idle > kMaxIdleCalls) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(const IStream* s, std::vector<uint8_t>& bytes) {
    uint8_t buf[4096];
    for (;;) {
        const int64_t n = s->read(s, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0 || static_cast<uint64_t>(n) > sizeof buf) return false;
        if (bytes.size() + static_cast<size_t>(n) > kMaxChunk) return false;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

framework::state::Manager managerOf(framework::effect::Processor* p) {
    framework::param::Registry* reg = p->GetParameters();
    auto* stateful = dynamic_cast<framework::effect::StatefulProcessor*>(p);
    if (stateful == nullptr) return framework::state::Manager(reg);
    return framework::state::Manager(
        reg, [stateful](framework::state::Writer& w) { return stateful->SaveCustomState(w); },
        [stateful](framework::state::Reader& r) { return stateful->LoadCustomState(r); });
}

}  // namespace

bool Instance::Save(const OStream* stream) {
    if (!onMainThread() || stream == nullptr || stream->write == nullptr) return false;
    framework::state::BufferWriter w;
    if (common::Error err = managerOf(processor_.get()).Save(w)) {
        log(kLogWarning, common::Sprintf("save state: %v", err));
        return false;
    }
    return writeAll(stream, w.Bytes());
}

bool Instance::Load(const IStream* stream) {
    if (!onMainThread() || stream == nullptr || stream->read == nullptr) return false;
    std::vector<uint8_t> bytes;
    if (!readAll(stream, bytes)) return false;
    framework::state::BytesReader r(bytes);
    // The manager applies nothing unless the whole chunk was readable.
    if (common::Error err = managerOf(processor_.get()).Load(r)) {
        log(kLogWarning, common::Sprintf("load state: %v", err));
        return false;
    }
    if (programs_) programs_->discardPending();
    if (ext_.params != nullptr && ext_.params->rescan != nullptr) {
        ext_.params->rescan(host_, kParamRescanValues);
    }
    return true;
}

}  // namespace clap
