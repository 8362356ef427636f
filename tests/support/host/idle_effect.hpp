// An effect class that does no work at all: two parameters "A" and "B",
// stereo in and out. Benchmarks run it through a format's adapter to time
// the adapter alone. Header only, as stereo_effect.hpp.
#pragma once

#include <memory>
#include <string>

#include "framework/info/info.hpp"
#include "framework/param/builder.hpp"
#include "host/stereo_effect.hpp"

namespace testhost {

class IdleProcessor : public StereoEffect {
  public:
    IdleProcessor() {
        params_.Add({framework::param::New(0, "A").Build(), framework::param::New(1, "B").Build()});
    }
    void ProcessAudio(framework::process::Context& ctx) override {
        // Keeps the call and its output list from being optimised away.
        auto* out = ctx.Output.data();
        asm volatile("" : : "g"(out) : "memory");
    }
};

class IdleClass : public framework::info::Plugin {
  public:
    explicit IdleClass(std::string id) : id_(std::move(id)) {}
    framework::info::Info GetInfo() const override { return {id_, "Idle", "1.0.0", "Bench", "Fx"}; }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        return std::make_unique<IdleProcessor>();
    }

  private:
    std::string id_;
};

}  // namespace testhost
