// LV2 state: the host keeps the parameters as port values and the plug-in's
// property holds the effect's own section. A restore adopts the port values
// that follow without the transition-reset rule, so save, restore, save
// gives the same state; and settings move between LV2 and VST3 unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "framework/param/registry.hpp"
#include "framework/state/io.hpp"
#include "framework/state/manager.hpp"
#include "host/instance.hpp"
#include "host/loader.hpp"
#include "lv2/renders.hpp"
#include "morvane/processor.hpp"
#include "tools/host/lv2/host.hpp"
#include "tools/host/vst3/stream.hpp"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr const char* kKey = "https://www.ostrel.com/plugins/morvane#section";

struct Class {
    const lv2test::ClassNames* Names;
    morvane::kind Kind;
    int32_t VST3Index;
};
const Class kClasses[] = {{&lv2test::kPublished, morvane::kind::published, 0},
                          {&lv2test::kRetained, morvane::kind::retained, 1}};

class LV2State : public ::testing::Test {
  protected:
    std::unique_ptr<lv2host::Instance> create(const Class& c, lv2host::Features f = {}) {
        auto inst = lv2host::Instance::Create(world_, c.Names->URI, 48000, f);
        EXPECT_TRUE(inst.err.ok()) << inst.err.message();
        if (inst.value) inst.value->Activate();
        return std::move(inst.value);
    }
    uint32_t port(lv2host::Instance& inst, const char* symbol) {
        auto p = inst.PortIndex(symbol);
        EXPECT_TRUE(p.err.ok()) << p.err.message();
        return p.value;
    }
    // One short block, with `changes` at offset 0.
    void run(lv2host::Instance& inst, std::vector<std::pair<const char*, float>> changes = {}) {
        for (auto [symbol, value] : changes) inst.SetControl(port(inst, symbol), value);
        std::vector<float> l(64, 0.25f), r(64, -0.5f), ol(64), orr(64);
        const float* in[2] = {l.data(), r.data()};
        float* out[2] = {ol.data(), orr.data()};
        inst.Process(in, out, 64);
    }
    static Bytes section(const lv2host::State& s) {
        for (const auto& p : s.Properties) {
            if (p.Key == kKey) return p.Value;
        }
        return {};
    }

    lv2host::World world_;
};

// The block variant's flag set by a count move, and cleared again by a
// transition move; the per-sample variant has no flag.
TEST_F(LV2State, SaveRestoreSaveGivesTheSameState) {
    struct Case {
        const Class& C;
        std::vector<std::pair<const char*, float>> Moves;
        uint8_t Flag;
    };
    const Case cases[] = {
        {kClasses[0], {{"transition", 0.4f}, {"number_of_coeffs", 8}}, 1},
        {kClasses[0], {{"number_of_coeffs", 8}, {"transition", 0.4f}}, 0},
        {kClasses[1], {{"number_of_coeffs", 8}, {"transition", 0.4f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.C.Names->VST3 + " flag " + std::to_string(c.Flag));
        auto a = create(c.C);
        ASSERT_TRUE(a);
        for (const auto& move : c.Moves) run(*a, {move});
        auto saved = a->Save();
        ASSERT_TRUE(saved.err.ok()) << saved.err.message();
        const Bytes expected = {'M', 'V', '0', '1', static_cast<uint8_t>(c.C.Kind), c.Flag};
        EXPECT_EQ(section(saved.value), expected);
        EXPECT_EQ(saved.value.Ports.at("number_of_coeffs"), 8.0f);
        EXPECT_EQ(saved.value.Ports.at("transition"), 0.4f);

        // Both ports differ from the fresh instance's defaults: applied as
        // moves they would set or clear the flag.
        auto b = create(c.C);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->Restore(saved.value).ok());
        run(*b);
        auto again = b->Save();
        ASSERT_TRUE(again.err.ok());
        EXPECT_EQ(section(again.value), expected);
        EXPECT_EQ(again.value.Ports, saved.value.Ports);

        // Moves after the restore follow the rule again.
        run(*b, {{"number_of_coeffs", 9}});
        if (c.C.Kind == morvane::kind::published) {
            EXPECT_EQ(section(b->Save().value).back(), 1);
        }
    }
}

TEST_F(LV2State, TurtleThroughLilvRestoresTheSameState) {
    auto a = create(kClasses[0]);
    ASSERT_TRUE(a);
    run(*a, {{"transition", 0.25f}});
    run(*a, {{"number_of_coeffs", 5}});
    auto ttl = a->SaveTurtle();
    ASSERT_TRUE(ttl.err.ok()) << ttl.err.message();
    EXPECT_NE(ttl.value.find("number_of_coeffs"), std::string::npos) << ttl.value;
    auto b = create(kClasses[0]);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->RestoreTurtle(ttl.value).ok());
    run(*b);
    EXPECT_EQ(b->Save().value.Ports, a->Save().value.Ports);
    EXPECT_EQ(section(b->Save().value), section(a->Save().value));
}

TEST_F(LV2State, RefusesSectionsOfAnotherClassOrShape) {
    auto inst = create(kClasses[0]);
    ASSERT_TRUE(inst);
    run(*inst, {{"number_of_coeffs", 8}});
    const Bytes good = section(inst->Save().value);
    const std::vector<Bytes> bad = {
        {},
        {'M', 'V', '0', '1', 0},
        {'M', 'V', '0', '1', 0, 1, 0},
        {'M', 'V', '0', '2', 0, 0},
        {'M', 'V', '0', '1', 1, 0},  // the per-sample variant's
        {'M', 'V', '0', '1', 0, 2},
    };
    for (const Bytes& b : bad) {
        lv2host::State s;
        s.Properties.push_back({kKey, "http://lv2plug.in/ns/ext/atom#Chunk", b, 0});
        EXPECT_FALSE(inst->Restore(s).ok()) << b.size();
    }
    lv2host::State wrongType;
    wrongType.Properties.push_back({kKey, "http://lv2plug.in/ns/ext/atom#String", good, 0});
    EXPECT_FALSE(inst->Restore(wrongType).ok());
    EXPECT_FALSE(inst->Restore(lv2host::State{}).ok());  // no section at all
    EXPECT_EQ(section(inst->Save().value), good);        // unchanged by the failures
}

// lv2apply's case: no features at all. The effect runs; its state needs the
// URID map and says so instead of failing silently.
TEST_F(LV2State, WithoutURIDMapRunsAndDeclinesState) {
    auto inst = create(kClasses[0], {.URIDMap = false});
    ASSERT_TRUE(inst);
    run(*inst, {{"number_of_coeffs", 8}});
    EXPECT_EQ(inst->Latency(), 16u);
    EXPECT_FALSE(inst->Save().err.ok());
}

// The VST3 chunk holds every parameter's normalised value and the same
// section: the test moves settings between the formats through the effect's
// own registry, as a user's converter would.
Bytes chunkOf(morvane::kind kind, const lv2host::State& s, const Bytes& sectionBytes) {
    auto proc = morvane::newProcessor(kind);
    for (const framework::param::Parameter* p : proc->GetParameters()->All()) {
        framework::param::Parameter* q = proc->GetParameters()->Get(p->ID);
        q->SetNormalized(q->Normalize(
            s.Ports.at(p->ID == morvane::countID ? "number_of_coeffs" : "transition")));
    }
    framework::state::BytesReader r(sectionBytes);
    EXPECT_TRUE(proc->LoadCustomState(r).ok());
    framework::state::BufferWriter w;
    framework::state::Manager m(proc->GetParameters(), [&](framework::state::Writer& out) {
        return proc->SaveCustomState(out);
    });
    EXPECT_TRUE(m.Save(w).ok());
    return w.Take();
}

lv2host::State stateOf(morvane::kind kind, const Bytes& chunk) {
    auto proc = morvane::newProcessor(kind);
    framework::state::Manager m(proc->GetParameters(), nullptr, [&](framework::state::Reader& in) {
        return proc->LoadCustomState(in);
    });
    framework::state::BytesReader r(chunk);
    EXPECT_TRUE(m.Load(r).ok());
    lv2host::State s;
    s.Ports["number_of_coeffs"] = static_cast<float>(proc->controls()[0]->GetPlain());
    s.Ports["transition"] = static_cast<float>(proc->controls()[1]->GetPlain());
    framework::state::BufferWriter w;
    EXPECT_TRUE(proc->SaveCustomState(w).ok());
    s.Properties.push_back({kKey, "http://lv2plug.in/ns/ext/atom#Chunk", w.Take(), 0});
    return s;
}

TEST_F(LV2State, MovesToVST3AndBack) {
    auto module = testhost::LoadModule(testhost::BundleModulePath());
    ASSERT_TRUE(module);
    testhost::Factory factory{module->GetFactory()};
    for (const Class& c : kClasses) {
        SCOPED_TRACE(c.Names->VST3);
        auto lv2 = create(c);
        ASSERT_TRUE(lv2);
        run(*lv2, {{"transition", 0.3f}});
        run(*lv2, {{"number_of_coeffs", 7}});
        auto saved = lv2->Save();
        ASSERT_TRUE(saved.err.ok());

        vst3::PClassInfo info{};
        ASSERT_EQ(factory.classInfo(c.VST3Index, &info), vst3::kResultOk);
        ASSERT_EQ(std::string(info.name), c.Names->VST3);
        void* obj = nullptr;
        ASSERT_EQ(factory.create(info.cid, vst3::kIComponentIid, &obj), vst3::kResultOk);
        testhost::Instance vst3(obj);
        ASSERT_EQ(vst3.c->lpVtbl->initialize(vst3.c, nullptr), vst3::kResultOk);
        vst3host::MemoryStream in(chunkOf(c.Kind, saved.value, section(saved.value)));
        ASSERT_EQ(vst3.setState(in), vst3::kResultOk);
        EXPECT_EQ(vst3.param(morvane::countID), 6.0 / 31);
        EXPECT_EQ(static_cast<float>(vst3.param(morvane::transitionID)), 0.3f);

        const lv2host::State back = stateOf(c.Kind, vst3.State());
        auto restored = create(c);
        ASSERT_TRUE(restored);
        ASSERT_TRUE(restored->Restore(back).ok());
        run(*restored);
        auto again = restored->Save();
        EXPECT_EQ(again.value.Ports, saved.value.Ports);
        EXPECT_EQ(section(again.value), section(saved.value));
        vst3.c->lpVtbl->terminate(vst3.c);
    }
    factory.release();
}

}  // namespace
