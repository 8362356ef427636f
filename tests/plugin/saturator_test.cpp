// The saturator's instances as a host sees them through the built bundle:
// faces, buses, arrangements and latency before any setup.
#include <gtest/gtest.h>

#include <cstring>

#include "host/loader.hpp"
#include "vst3/audio.hpp"
#include "vst3/component.hpp"
#include "vst3/controller.hpp"
#include "vst3/midi.hpp"
#include "vst3/units.hpp"

namespace testhost {
namespace {

// Asks the two saturator classes of the built bundle what a host may ask before initialize. The
// module and its factory are loaded once for the suite, while every test gets a new component,
// created by class index, and its audio interface. The test parameter is that index: 0 is named
// Block and 1 Retained. The interfaces of an instance share one reference count, so a test must
// release each one it obtains, or the check in TearDown fails.
class SaturatorTest : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        // A failed load leaves the factory null, which SetUp turns into a plain failure of each
        // test.
        module_ = LoadModule(BundleModulePath());
        if (module_) factory_ = Factory{module_->GetFactory()};
    }
    static void TearDownTestSuite() {
        // The factory's code lives in the module, so it must be released before the module is
        // unloaded.
        if (factory_.f != nullptr) factory_.release();
        module_.reset();
    }
    void SetUp() override {
        ASSERT_NE(factory_.f, nullptr);
        vst3::PClassInfo info{};
        ASSERT_EQ(factory_.classInfo(GetParam(), &info), vst3::kResultOk);
        void* obj = nullptr;
        ASSERT_EQ(factory_.create(info.cid, vst3::kIComponentIid, &obj), vst3::kResultOk);
        comp_ = static_cast<vst3::IComponent*>(obj);
        ASSERT_EQ(
            QueryInterface(comp_, vst3::kIAudioProcessorIid, reinterpret_cast<void**>(&audio_)),
            vst3::kResultOk);
    }
    // Runs even after a failed SetUp, hence the null checks. The component goes last and its count
    // must reach 0, which exposes a leaked reference.
    void TearDown() override {
        if (audio_ != nullptr) Release(audio_);
        if (comp_ != nullptr) {
            EXPECT_EQ(Release(comp_), 0u);
        }
    }

    static std::unique_ptr<Module> module_;
    static Factory factory_;
    vst3::IComponent* comp_ = nullptr;
    vst3::IAudioProcessor* audio_ = nullptr;
};

std::unique_ptr<Module> SaturatorTest::module_;
Factory SaturatorTest::factory_{nullptr};

TEST_P(SaturatorTest, LatencyIsKnownBeforeAnySetup) {
    // Class 0 reports 16 samples and class 1 none, though no sample rate has been set yet.
    EXPECT_EQ(audio_->lpVtbl->getLatencySamples(audio_), GetParam() == 0 ? 16u : 0u);
    EXPECT_EQ(audio_->lpVtbl->getTailSamples(audio_), 0u);
}

TEST_P(SaturatorTest, AnswersUnitInfoButNotMidiMapping) {
    EXPECT_EQ(AddRef(comp_), 3u);  // the host's, the audio face's, this one
    // Takes back the extra reference so that TearDown can still reach 0.
    Release(comp_);
    void* face = nullptr;
    ASSERT_EQ(QueryInterface(comp_, vst3::kIUnitInfoIid, &face), vst3::kResultOk);
    Release(face);
    // A start value other than null shows that the refused query itself writes null.
    face = reinterpret_cast<void*>(1);
    EXPECT_EQ(QueryInterface(comp_, vst3::kIMidiMappingIid, &face), vst3::kNoInterface);
    EXPECT_EQ(face, nullptr);
}

TEST_P(SaturatorTest, OneStereoBusEachWay) {
    const auto* t = comp_->lpVtbl;
    EXPECT_EQ(t->getBusCount(comp_, vst3::kAudio, vst3::kInput), 1);
    EXPECT_EQ(t->getBusCount(comp_, vst3::kAudio, vst3::kOutput), 1);
    EXPECT_EQ(t->getBusCount(comp_, vst3::kEvent, vst3::kInput), 0);
    // 2 is neither the audio nor the event type, so it has no buses.
    EXPECT_EQ(t->getBusCount(comp_, 2, vst3::kInput), 0);

    vst3::BusInfo bus;
    // Filling with 0x7F keeps a field the call does not write from passing as a valid zero, and
    // leaves the name without a terminator unless one is written.
    std::memset(&bus, 0x7F, sizeof bus);
    ASSERT_EQ(t->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, 0, &bus), vst3::kResultOk);
    EXPECT_EQ(bus.mediaType, vst3::kAudio);
    EXPECT_EQ(bus.direction, vst3::kOutput);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(std::u16string(bus.name), u"Output");
    EXPECT_EQ(bus.busType, vst3::kMain);
    EXPECT_EQ(bus.flags, 1u);
    EXPECT_EQ(t->getBusInfo(comp_, vst3::kAudio, vst3::kOutput, 1, &bus), vst3::kResultFalse);
    EXPECT_EQ(t->getBusInfo(comp_, vst3::kAudio, vst3::kInput, 0, &bus), vst3::kResultOk);
    EXPECT_EQ(std::u16string(bus.name), u"Input");
}

TEST_P(SaturatorTest, ArrangementsCanOnlyBeConfirmed) {
    struct Case {
        const char* name;
        std::vector<vst3::SpeakerArrangement> in, out;
        vst3::tresult want;
    };
    // 3 has the left and right speaker bits set. Only one such bus each way is accepted, so the
    // number of buses matters as well as their layout.
    const Case cases[] = {
        {"stereo both ways", {3}, {3}, vst3::kResultOk},
        {"mono input", {0x80000}, {3}, vst3::kResultFalse},
        {"extra output", {3}, {3, 3}, vst3::kResultFalse},
        {"none at all", {}, {}, vst3::kResultFalse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetBusArrangements(audio_, c.in, c.out), c.want) << c.name;
    }
    vst3::SpeakerArrangement arr = 0;
    // The refused requests above must not have changed the arrangement.
    EXPECT_EQ(audio_->lpVtbl->getBusArrangement(audio_, vst3::kOutput, 0, &arr), vst3::kResultOk);
    EXPECT_EQ(arr, 3u);
    EXPECT_EQ(audio_->lpVtbl->canProcessSampleSize(audio_, vst3::kSample32), vst3::kResultOk);
    EXPECT_EQ(audio_->lpVtbl->canProcessSampleSize(audio_, vst3::kSample64), vst3::kResultFalse);
}

TEST_P(SaturatorTest, ControllerListsBothControlsAndTheProgram) {
    vst3::IEditController* ctl = nullptr;
    // The controller is another interface of the same object, so it counts towards the component's
    // references until released.
    ASSERT_EQ(QueryInterface(comp_, vst3::kIEditControllerIid, reinterpret_cast<void**>(&ctl)),
              vst3::kResultOk);
    const auto* t = ctl->lpVtbl;
    EXPECT_EQ(t->getParameterCount(ctl), 3);
    vst3::ParameterInfo info{};
    ASSERT_EQ(t->getParameterInfo(ctl, 0, &info), vst3::kResultOk);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(std::u16string(info.title), u"Number of Coeffs");
    EXPECT_EQ(std::u16string(info.shortTitle), u"CoefCnt");
    // Step count 0 means a continuous parameter, and flag 1 that it can be automated.
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.flags, 1);
    ASSERT_EQ(t->getParameterInfo(ctl, 2, &info), vst3::kResultOk);
    EXPECT_EQ(info.id, 2u);
    EXPECT_EQ(std::u16string(info.title), u"Program");
    // 32768 is the program-change flag, masked out because other flags may be set beside it.
    EXPECT_NE(info.flags & 32768, 0);
    EXPECT_EQ(t->getParameterInfo(ctl, 3, &info), vst3::kResultFalse);
    vst3::String128 s{};
    EXPECT_EQ(t->getParamStringByValue(ctl, 2, 0.0, s), vst3::kResultOk);
    EXPECT_EQ(std::u16string(s), u"Init");
    Release(ctl);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, SaturatorTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Block" : "Retained"; });

}  // namespace
}  // namespace testhost
