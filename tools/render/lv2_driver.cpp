// LV2: the bundle through lilv as LV2 hosts load it, found on LV2_PATH; the
// path names a folder of this process's own that holds only a link to the
// bundle (a build folder holds much else, which lilv would complain about),
// then the system's LV2 folders, where the specifications live. Values are
// the control ports' plain values, written between runs by the host
// library's block split. LV2 has no text parsing: each port becomes a
// parameter of the framework the effect describes its own parameters with,
// over the range the Turtle declares, whose text rules (number grammar,
// clamping, NaN as the minimum) then match the other formats'.
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>

#include "common/format.hpp"
#include "framework/param/builder.hpp"
#include "tools/host/lv2/bundle.hpp"
#include "tools/host/lv2/host.hpp"
#include "tools/render/driver.hpp"

namespace render {
namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class lv2Driver final : public Driver {
  public:
    ~lv2Driver() override {
        inst_.reset();
        world_.reset();
        if (!link_.empty()) unlink(link_.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
    }

    common::Error Load(const std::string& path) override {
        char resolved[PATH_MAX];
        if (!isFile(path + "/manifest.ttl") || realpath(path.c_str(), resolved) == nullptr) {
            return common::Errorf("lv2: %q is no LV2 bundle (it has no manifest.ttl)", path);
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string folder =
            std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/morvane-render-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) {
            return common::Errorf("lv2: cannot make a folder for LV2_PATH in %q", folder);
        }
        folder_ = folder;
        link_ = folder + "/bundle.lv2";
        if (symlink(resolved, link_.c_str()) != 0) {
            link_.clear();
            return common::Errorf("lv2: cannot link %q into %q", path, folder);
        }
        // No per-user folder: another copy of the plug-in there would shadow this one.
        setenv("LV2_PATH", (folder + ":/usr/local/lib/lv2:/usr/lib/lv2").c_str(), 1);
        world_ = std::make_unique<lv2host::World>();
        for (const lv2host::BundlePlugin& p : lv2host::PluginsOfBundle(*world_, path)) {
            classes_.push_back({p.Name, p.URI});
        }
        if (classes_.empty()) {
            return common::Errorf(
                "lv2: lilv finds no plug-in of %q on LV2_PATH %s (another "
                "bundle offering the same plug-ins may shadow it)",
                path, std::getenv("LV2_PATH"));
        }
        return {};
    }
    const std::vector<ClassInfo>& Classes() const override { return classes_; }

    common::Error Create(size_t cls, double rate) override {
        inst_.reset();
        params_.clear();
        ports_.clear();
        texts_.clear();
        auto made = lv2host::Instance::Create(*world_, classes_[cls].id, rate);
        if (made.err) return made.err;
        inst_ = std::move(made.value);
        for (const lv2host::PortInfo& p : inst_->Ports()) {
            if (p.Type != lv2host::PortType::control || !p.Input) continue;
            ports_.push_back(&p);
            texts_.push_back(framework::param::New(p.Index, p.Name)
                                 .Range(p.Min, p.Max)
                                 .Default(p.Default)
                                 .Build());
            params_.push_back({p.Name, common::Sprintf("%.6g", p.Default), ""});
        }
        return {};
    }
    const std::vector<ParamInfo>& Params() const override { return params_; }

    common::Result<double> Parse(size_t param, const std::string& text) const override {
        const framework::param::Parameter& p = *texts_[param];
        auto v = p.ParseValue(text);
        if (v.err) {
            return {0, common::Errorf("lv2: %s takes a number from %g to %g, not %q", p.Name, p.Min,
                                      p.Max, text)};
        }
        return {p.Denormalize(v.value), {}};
    }
    void Set(size_t param, double value) override {
        inst_->SetControl(ports_[param]->Index, static_cast<float>(value));
    }
    common::Error Start(int32_t maxBlock, bool) override {
        changes_.reserve(static_cast<size_t>(maxBlock));
        inst_->Activate();
        return {};
    }
    uint32_t Latency() const override { return inst_->Latency(); }

    common::Error Process(float* const in[2], float* const out[2], int32_t frames,
                          std::span<const Change> changes, int64_t) override {
        changes_.clear();
        for (const Change& c : changes) {
            changes_.push_back({c.offset, ports_[c.param]->Index, static_cast<float>(c.value)});
        }
        const float* const ins[2] = {in[0], in[1]};
        inst_->Process(ins, out, static_cast<uint32_t>(frames), changes_);
        return {};
    }
    void Stop() override { inst_->Deactivate(); }

  private:
    std::string folder_, link_;  // on LV2_PATH, with the link to the bundle
    std::unique_ptr<lv2host::World> world_;
    std::vector<ClassInfo> classes_;
    std::unique_ptr<lv2host::Instance> inst_;
    std::vector<const lv2host::PortInfo*> ports_;        // the control inputs, in port order
    std::vector<framework::param::ParameterPtr> texts_;  // their text rules
    std::vector<ParamInfo> params_;
    std::vector<lv2host::Change> changes_;
};

}  // namespace

std::unique_ptr<Driver> NewLv2Driver() {
    return std::make_unique<lv2Driver>();
}

}  // namespace render
