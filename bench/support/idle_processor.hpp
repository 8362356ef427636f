// A processor that does nothing: two parameters, stereo in and out, so that a
// benchmark of a format's process call measures the call alone. Header only.
#pragma once

#include <benchmark/benchmark.h>

#include "framework/param/builder.hpp"
#include "framework/process/context.hpp"
#include "host/stereo_effect.hpp"

namespace benchsupport {

class IdleProcessor : public testhost::StereoEffect {
  public:
    IdleProcessor() {
        params_.Add({framework::param::New(0, "A").Build(), framework::param::New(1, "B").Build()});
    }
    void ProcessAudio(framework::process::Context& ctx) override {
        benchmark::DoNotOptimize(ctx.Output.data());
    }
};

}  // namespace benchsupport
