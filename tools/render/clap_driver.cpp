// CLAP: the .clap module through the CLAP host library, with the host object
// and its thread roles; values are plain, texts parsed by the plug-in
// (text_to_value), values before processing sent through flush.
#include <memory>

#include "common/format.hpp"
#include "tools/host/clap/events.hpp"
#include "tools/host/clap/host.hpp"
#include "tools/host/clap/module.hpp"
#include "tools/host/clap/plugin.hpp"
#include "tools/render/driver.hpp"

namespace render {
namespace {

// Calls run Load, Create, Set as needed, Start, Process per block, then Stop. A parameter index
// means the same entry in params_ and in plugin_.params(), which is how the methods below turn it
// into the CLAP ID.
class clapDriver final : public Driver {
  public:
    common::Error Load(const std::string& path) override {
        if (common::Error e = module_.Open(path)) return e;
        // Kept in module order, so the index given to Create picks the matching ID.
        for (const claphost::ClassInfo& c : module_.classes()) classes_.push_back({c.name, c.id});
        return {};
    }
    const std::vector<ClassInfo>& Classes() const override { return classes_; }

    common::Error Create(size_t cls, double rate) override {
        // Emptied before anything can fail, so a failed Create does not leave the previous
        // instance's parameters listed.
        params_.clear();
        // Kept because the rate is only needed at Start, when the plug-in is activated.
        rate_ = rate;
        if (common::Error e = plugin_.Create(module_, classes_[cls].id, host_)) return e;
        for (const claphost::ParamEntry& p : plugin_.params()) {
            auto text = plugin_.Text(p.id, p.defaultValue);
            // If the plug-in cannot turn its default into text, the bare number stands in. Units
            // stay empty.
            params_.push_back(
                {p.name, text.err ? common::Sprintf("%g", p.defaultValue) : text.value, ""});
        }
        return {};
    }
    const std::vector<ParamInfo>& Params() const override { return params_; }

    common::Result<double> Parse(size_t param, const std::string& text) const override {
        return plugin_.ParseText(plugin_.params()[param].id, text);
    }
    void Set(size_t param, double value) override {
        // A list of its own with a single event at offset 0, so the block list events_ is not
        // disturbed.
        claphost::InputList one;
        one.AddValue(0, plugin_.params()[param].id, value);
        plugin_.Flush(one, nullptr);
    }
    // The realtime flag is ignored here.
    common::Error Start(int32_t maxBlock, bool) override {
        return plugin_.Start(rate_, static_cast<uint32_t>(maxBlock));
    }
    uint32_t Latency() const override { return plugin_.Latency(); }

    common::Error Process(float* const in[2], float* const out[2], int32_t frames,
                          std::span<const Change> changes, int64_t position) override {
        // The list is a member refilled for each block. Events go in as the changes come, so the
        // caller's offset order carries over.
        events_.Clear();
        for (const Change& c : changes) {
            events_.AddValue(static_cast<uint32_t>(c.offset), plugin_.params()[c.param].id,
                             c.value);
        }
        const int32_t status =
            plugin_.Process(in, out, static_cast<uint32_t>(frames), events_, nullptr, position);
        // Only the error status fails the block; the other statuses a plug-in may return count as
        // success.
        if (status == clap::kProcessError) return common::Errorf("claphost: process failed");
        // This class never resets the count, so it is not limited to the current block: a
        // violation recorded earlier fails this one as well.
        if (host_.record.violations > 0) {
            return common::Errorf(
                "claphost: the plug-in called %d main-thread host functions "
                "from the audio thread",
                host_.record.violations);
        }
        return {};
    }
    void Stop() override {
        // CLAP requires processing to be stopped before the plug-in is deactivated.
        plugin_.StopProcessing();
        plugin_.Deactivate();
    }

  private:
    // Destroyed in reverse: the plug-in before its host, both before the module.
    claphost::Module module_;
    claphost::Host host_;
    claphost::Plugin plugin_;
    std::vector<ClassInfo> classes_;
    std::vector<ParamInfo> params_;
    claphost::InputList events_;
    // A starting value only; Create overwrites it before Start reads it.
    double rate_ = 48000;
};

}  // namespace

std::unique_ptr<Driver> NewClapDriver() {
    return std::make_unique<clapDriver>();
}

}  // namespace render
