// Loads the probe plug-in module once per test binary and creates instances
// of its classes through the factory's C table.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "host/loader.hpp"
#include "probe/control.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"

namespace testhost {

// The values are indices into the module's class list, so they must follow the order in which
// probe::Product() lists its classes.
enum ProbeClass { kProbeFull = 0, kProbePlain = 1, kProbeBadPrograms = 2 };

// The module, its Control and the factory are shared by the tests of a suite; the instances belong
// to each test.
class ProbeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        module_ = LoadModule(TestModulePath("MorvaneProbe"));
        // The suite setup just returns when loading fails; the assertions in SetUp then fail each
        // test before it touches a null pointer.
        if (!module_) return;
        auto control = reinterpret_cast<probe::ControlFunc>(module_->symbol("MorvaneProbeControl"));
        control_ = control != nullptr ? control() : nullptr;
        factory_ = Factory{module_->GetFactory()};
    }
    static void TearDownTestSuite() {
        // Released before the module is dropped, because the factory's code lives in that module.
        if (factory_.f != nullptr) factory_.release();
        factory_ = Factory{nullptr};
        module_.reset();
    }
    void SetUp() override {
        ASSERT_NE(module_, nullptr);
        ASSERT_NE(control_, nullptr);
        ASSERT_NE(factory_.f, nullptr);
        control_->reset();
    }
    // Runs after the test body, so a test must release its instances before it ends.
    void TearDown() override { EXPECT_EQ(control_->liveProcessors.load(), 0) << "leaked instance"; }

    // A new instance's face for `iid` (one host reference), or null.
    static void* Create(ProbeClass cls, const vst3::Uid& iid, vst3::tresult* result = nullptr) {
        vst3::PClassInfo info{};
        // When this lookup fails, result is left unwritten, so a caller that reads it should
        // initialise it first.
        if (factory_.classInfo(cls, &info) != vst3::kResultOk) return nullptr;
        void* obj = nullptr;
        const vst3::tresult r = factory_.create(info.cid, iid, &obj);
        if (result != nullptr) *result = r;
        return obj;
    }
    static vst3::IComponent* CreateComponent(ProbeClass cls = kProbeFull) {
        return static_cast<vst3::IComponent*>(Create(cls, vst3::kIComponentIid));
    }
    template <typename Face>
    static Face* Query(void* obj, const vst3::Uid& iid) {
        // On success the caller owns the reference that comes with the face.
        void* face = nullptr;
        if (QueryInterface(obj, iid, &face) != vst3::kResultOk) return nullptr;
        return static_cast<Face*>(face);
    }

    static std::unique_ptr<Module> module_;
    static probe::Control* control_;
    static Factory factory_;
};

inline std::unique_ptr<Module> ProbeTest::module_;
inline probe::Control* ProbeTest::control_ = nullptr;
inline Factory ProbeTest::factory_{nullptr};

}  // namespace testhost
