// A test with one in-process recorder instance and its recording processor.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/instance.hpp"
#include "host/recorder.hpp"

namespace testhost {

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inst = Instance::Create(kRecorder);
        ASSERT_NE(inst, nullptr);
        rec = RecorderOf(inst->c);
        ASSERT_NE(rec, nullptr);
    }

    std::unique_ptr<Instance> inst;
    Recorder* rec = nullptr;
};

}  // namespace testhost
