// What the test effects share: a parameter registry, stereo audio in and out
// unless given other buses, nothing to set up, no latency, no tail and no
// audio work. An effect of a test adds its parameters and overrides what the
// test is about. Header only, so benchmarks use it without the test library.
#pragma once

#include <utility>

#include "framework/bus/bus.hpp"
#include "framework/effect/processor.hpp"
#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"

namespace testhost {

class StereoEffect : public framework::effect::Processor {
  public:
    explicit StereoEffect(framework::bus::Configuration buses = framework::bus::NewBuilder()
                                                                    .WithAudioInput("Input", 2)
                                                                    .WithAudioOutput("Output", 2)
                                                                    .MustBuild())
        : buses_(std::move(buses)) {}

    framework::param::Registry* GetParameters() override { return &params_; }
    framework::bus::Configuration* GetBuses() override { return &buses_; }
    common::Error Initialize(double, int32_t) override { return {}; }
    common::Error SetActive(bool) override { return {}; }
    int32_t GetLatencySamples() override { return 0; }
    int32_t GetTailSamples() override { return 0; }
    void ProcessAudio(framework::process::Context&) override {}

  protected:
    framework::param::Registry params_;
    framework::bus::Configuration buses_;
};

}  // namespace testhost
