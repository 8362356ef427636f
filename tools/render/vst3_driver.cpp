// VST3: the bundle's module through the VST3 host library; values are
// normalised, texts parsed by the controller (getParamValueByString).
#include <memory>

#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"
#include "tools/render/driver.hpp"

namespace render {
namespace {

// Adapts one VST3 module and its current instance to the Driver interface. Parameters are
// addressed by their position in the instance's list, and params_ is filled in that same order, so
// one index fits both. Load must come before Create, and Create before Parse, Set, Start, Latency,
// Process or Stop, which dereference inst_.
class vst3Driver final : public Driver {
  public:
    common::Error Load(const std::string& path) override {
        if (common::Error e = module_.Open(path)) return e;
        for (const vst3host::ClassEntry& c : module_.classes()) classes_.push_back({c.name, ""});
        return {};
    }
    const std::vector<ClassInfo>& Classes() const override { return classes_; }

    // `cls` is a position in Classes() and must be in range, since it indexes the module's list
    // directly. The rate is only stored here; Start hands it on. Calling this again destroys the
    // previous instance, and after a failure params_ stays empty.
    common::Error Create(size_t cls, double rate) override {
        inst_ = std::make_unique<vst3host::Instance>();
        params_.clear();
        rate_ = rate;
        if (common::Error e = inst_->Create(module_, module_.classes()[cls])) return e;
        for (const vst3host::ParamEntry& p : inst_->params()) {
            params_.push_back({p.title, inst_->FormatValue(p, p.defaultNormalized), p.units});
        }
        return {};
    }
    const std::vector<ParamInfo>& Params() const override { return params_; }

    common::Result<double> Parse(size_t param, const std::string& text) const override {
        return inst_->ParseValue(inst_->params()[param], text);
    }
    void Set(size_t param, double value) override {
        inst_->SetNormalized(inst_->params()[param].id, value);
    }
    common::Error Start(int32_t maxBlock, bool realtime) override {
        return inst_->Start(rate_, maxBlock, realtime ? vst3::kRealtime : vst3::kOffline);
    }
    uint32_t Latency() const override { return inst_->Latency(); }

    common::Error Process(float* const in[2], float* const out[2], int32_t frames,
                          std::span<const Change> changes, int64_t position) override {
        // block_ is reused between calls, so the previous block's changes must go first or they
        // would be sent again.
        block_.Clear();
        for (const Change& c : changes) {
            // A Change names a list position, while the host library wants the parameter's VST3
            // id.
            block_.Add(inst_->params()[c.param].id, static_cast<int32_t>(c.offset), c.value);
        }
        return inst_->Process(in, out, frames, block_, position);
    }
    void Stop() override { inst_->Stop(); }

  private:
    // Declared before inst_ so that it is destroyed after it: members go in reverse order, and the
    // instance needs its module still open.
    vst3host::Module module_;
    std::vector<ClassInfo> classes_;
    std::unique_ptr<vst3host::Instance> inst_;
    std::vector<ParamInfo> params_;
    vst3host::ParameterChanges block_;
    double rate_ = 48000;
};

}  // namespace

std::unique_ptr<Driver> NewVst3Driver() {
    return std::make_unique<vst3Driver>();
}

}  // namespace render
