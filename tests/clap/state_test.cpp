// State through the state extension: the same chunk bytes as the VST3
// component state (program entry and the effect's own section included), so
// settings move from one format to the other and back; hosts that move one
// byte per call, fail, or hand over damaged chunks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixture.hpp"
#include "host/instance.hpp"
#include "host/loader.hpp"
#include "tools/host/clap/streams.hpp"
#include "tools/host/vst3/stream.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// Holds the loaded VST3 module and its factory for the comparisons below. The destructor body runs
// before the members are destroyed, so the factory is released while module_ still holds the
// module it came from.
class Vst3Side {
  public:
    Vst3Side() {
        module_ = testhost::LoadModule(testhost::BundleModulePath());
        if (module_) factory_ = testhost::Factory{module_->GetFactory()};
    }
    ~Vst3Side() {
        if (factory_.f != nullptr) factory_.release();
    }

    // Class 0 is "Morvane", 1 "Morvane (Retained)".
    std::unique_ptr<testhost::Instance> create(int cls) const {
        // EXPECT is used because ASSERT needs a function that returns void, so after a failed step
        // the code goes on to the next one.
        vst3::PClassInfo info{};
        EXPECT_EQ(factory_.classInfo(cls, &info), vst3::kResultOk);
        void* obj = nullptr;
        EXPECT_EQ(factory_.create(info.cid, vst3::kIComponentIid, &obj), vst3::kResultOk);
        auto inst = std::make_unique<testhost::Instance>(obj);
        EXPECT_EQ(inst->c->lpVtbl->initialize(inst->c, nullptr), vst3::kResultOk);
        return inst;
    }

  private:
    std::unique_ptr<testhost::Module> module_;
    testhost::Factory factory_{nullptr};
};

// The module is loaded on the first call and shared by the tests until the program ends. Instances
// are locals of the tests, so they are gone before it.
Vst3Side& vst3Side() {
    static Vst3Side side;
    return side;
}

void set(claptest::Session& s, clap::Id id, double plain) {
    claphost::InputList events;
    events.AddValue(0, id, plain);
    s.plugin.Flush(events, nullptr);
}

// Parameter 0 picks the block class and 1 the retained one. The same number goes to
// vst3Side().create, so both formats run the matching class.
class ClapState : public ::testing::TestWithParam<int> {
  protected:
    const char* id() const { return GetParam() == 0 ? claptest::kBlockId : claptest::kRetainedId; }
};

TEST_P(ClapState, SameChunkAsVst3AndMovesBothWays) {
    // The same edits in both formats: the count last, which in the block
    // class also sets its transition reset (saved in its own section).
    claptest::Session clap(id());
    set(clap, claptest::kTransition, 0.4);
    set(clap, claptest::kCount, 12);
    auto vst3 = vst3Side().create(GetParam());
    ASSERT_EQ(vst3->setParam(claptest::kTransition, 0.4), vst3::kResultOk);
    // VST3 takes normalized values: a count from 1 to 32 is (count - 1) / 31, so 12 becomes 11/31.
    // The transition is the same number in both forms.
    ASSERT_EQ(vst3->setParam(claptest::kCount, 11.0 / 31), vst3::kResultOk);
    const Bytes chunk = clap.plugin.Save().value;
    // Stops the test on a wrong size, which also keeps chunk.back() below from reading an empty
    // vector.
    ASSERT_EQ(chunk.size(), 68u);
    EXPECT_EQ(chunk, vst3->State());
    EXPECT_EQ(chunk.back(), GetParam() == 0 ? 1 : 0) << "transition reset flag";

    // VST3 -> CLAP: other values, saved by VST3, loaded here.
    auto other = vst3Side().create(GetParam());
    ASSERT_EQ(other->setParam(claptest::kCount, 30.0 / 31), vst3::kResultOk);
    ASSERT_EQ(other->setParam(claptest::kTransition, 0.75), vst3::kResultOk);
    const Bytes fromVst3 = other->State();
    // Load returns an error that tests true on failure, so false here means success.
    ASSERT_FALSE(clap.plugin.Load(fromVst3));
    EXPECT_DOUBLE_EQ(clap.plugin.Value(claptest::kCount).value, 31);
    EXPECT_DOUBLE_EQ(clap.plugin.Value(claptest::kTransition).value, 0.75);
    EXPECT_EQ(clap.plugin.Save().value, fromVst3);
    // One rescan for the whole session: the load asks the host to reread the values, and the
    // earlier edits through Flush ask for none.
    EXPECT_EQ(clap.host.record.rescans, 1);
    EXPECT_EQ(clap.host.record.rescanFlags, clap::kParamRescanValues);

    // CLAP -> VST3.
    vst3host::MemoryStream s(chunk);
    // chunk was saved before the load above, so it still holds 12 and 0.4, while other stands at
    // 31 and 0.75 and has to change both.
    ASSERT_EQ(other->setState(s), vst3::kResultOk);
    EXPECT_DOUBLE_EQ(other->param(claptest::kCount), 11.0 / 31);
    EXPECT_DOUBLE_EQ(other->param(claptest::kTransition), 0.4);
    EXPECT_EQ(other->State(), chunk);
}

TEST_P(ClapState, StreamsMovingOneByteAtATime) {
    claptest::Session a(id());
    set(a, claptest::kTransition, 0.125);
    const Bytes whole = a.plugin.Save().value;
    // With one byte moved per call, the plugin has to keep writing until the chunk is complete;
    // the load into b asks the same of reading.
    EXPECT_EQ(a.plugin.Save(1).value, whole);
    claptest::Session b(id());
    ASSERT_FALSE(b.plugin.Load(whole, 1));
    EXPECT_EQ(b.plugin.Value(claptest::kTransition).value, 0.125);
}

TEST_P(ClapState, RefusesWhatIsNotAWholeChunkAndKeepsItsValues) {
    claptest::Session s(id());
    set(s, claptest::kTransition, 0.3);
    const Bytes good = s.plugin.Save().value;
    const Bytes before = good;
    Bytes otherClass;
    {
        claptest::Session o(GetParam() == 0 ? claptest::kRetainedId : claptest::kBlockId);
        // This chunk is whole and 68 bytes long like good, so its length does not give it away; it
        // must be refused for its class.
        otherClass = o.plugin.Save().value;
    }
    Bytes badMagic = good;
    badMagic[0] = 'X';
    for (const Bytes& bad : {Bytes{}, Bytes(good.begin(), good.end() - 1),
                             Bytes(good.begin(), good.begin() + 20), badMagic, otherClass}) {
        EXPECT_TRUE(s.plugin.Load(bad)) << bad.size() << " bytes";
        EXPECT_EQ(s.plugin.Save().value, before);
    }

    const auto* state = s.plugin.extension<clap::PluginState>(clap::kExtState);
    // The data itself is valid, so the refusal has to come from the stream failing partway
    // through.
    claphost::InStream failing(good);
    failing.FailAfter(30);
    EXPECT_FALSE(state->load(s.plugin.get(), failing.get()));
    EXPECT_FALSE(state->load(s.plugin.get(), nullptr));
    claphost::OutStream full;
    full.FailAfter(10);
    EXPECT_FALSE(state->save(s.plugin.get(), full.get()));
    EXPECT_FALSE(state->save(s.plugin.get(), nullptr));
    EXPECT_EQ(s.plugin.Save().value, before);
    EXPECT_EQ(s.host.record.rescans, 0) << "nothing was loaded";
    for (const auto& [severity, text] : s.host.record.logs) {
        EXPECT_LT(severity, clap::kLogError) << text;
    }
}

TEST_P(ClapState, LoadsWhileProcessing) {
    claptest::Session s(id());
    ASSERT_FALSE(s.plugin.Start(48000, 64));
    auto vst3 = vst3Side().create(GetParam());
    ASSERT_EQ(vst3->setParam(claptest::kTransition, 0.6), vst3::kResultOk);
    ASSERT_FALSE(s.plugin.Load(vst3->State()));
    std::vector<float> l(64, 0.25f), r(64, -0.25f);
    // The same buffers serve as input and output, so the block is processed in place.
    float* const io[2] = {l.data(), r.data()};
    claphost::InputList none;
    EXPECT_EQ(s.plugin.Process(io, io, 64, none), clap::kProcessContinue);
    EXPECT_DOUBLE_EQ(s.plugin.Value(claptest::kTransition).value, 0.6);
    EXPECT_EQ(s.host.record.violations, 0);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, ClapState, ::testing::Values(0, 1));

}  // namespace
