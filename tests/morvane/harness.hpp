// Drives a saturator processor the way the runtime does, over plain buffers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/param/registry.hpp"
#include "framework/process/context.hpp"
#include "morvane/processor.hpp"

namespace morvane::testing {

// Owns one processor and the context it is called with, so state carries over from one call to the
// next. The path is chosen before Initialize, and each call clears and refills the context's
// buses. process works on copies and hands back new outputs, while processInPlace overwrites the
// caller's vectors.
struct Harness {
    explicit Harness(kind mode, dsp::shaper::Path path = dsp::shaper::BestPath())
        : p(newProcessor(mode)), ctx(framework::process::NewContext(4096, p->GetParameters())) {
        p->setPath(path);
        EXPECT_TRUE(p->Initialize(48000, 4096).ok());
    }

    void setPlain(uint32_t id, double plain) { p->GetParameters()->Get(id)->SetPlain(plain); }

    // One process call over copies of `in`; returns the outputs.
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& in,
                                            size_t outputs, size_t outLength) {
        inputs = in;
        // Filled with 9 so that a sample the processor fails to write can't pass for silence.
        std::vector<std::vector<float>> out(outputs, std::vector<float>(outLength, 9.0f));
        ctx->Input.clear();
        ctx->Output.clear();
        for (auto& b : inputs) ctx->Input.emplace_back(b);
        for (auto& b : out) ctx->Output.emplace_back(b);
        p->ProcessAudio(*ctx);
        return out;
    }

    // Stereo, in place, as most hosts call.
    void processInPlace(std::vector<float>& left, std::vector<float>& right) {
        ctx->Input.clear();
        ctx->Output.clear();
        ctx->Input.emplace_back(left);
        ctx->Input.emplace_back(right);
        ctx->Output.emplace_back(left);
        ctx->Output.emplace_back(right);
        p->ProcessAudio(*ctx);
    }

    // Declared before ctx, because members are built in this order and ctx needs p's parameters.
    std::unique_ptr<processor> p;
    std::unique_ptr<framework::process::Context> ctx;
    std::vector<std::vector<float>> inputs;
};

}  // namespace morvane::testing
