// State transfer through the component's and the controller's tables: the
// saturator's chunk from the bundle, loads from the streams hosts hand over,
// damaged chunks that change nothing, and the recorder classes for latency
// changes and editor state of its own.
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/instance.hpp"
#include "host/loader.hpp"
#include "host/recorder.hpp"
#include "tools/host/vst3/handler.hpp"
#include "tools/host/vst3/stream.hpp"
#include "vst3/component.hpp"

namespace {

using testhost::Instance;
using vst3host::MemoryStream;
using Bytes = std::vector<uint8_t>;

// Appends v with the low byte first, whatever the machine's byte order: 2 becomes 2, 0, 0, 0.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A state chunk: header, entries, and a custom section (framed from version 2 on).
Bytes chunk(uint32_t version, const std::vector<std::pair<uint32_t, double>>& entries,
            std::optional<Bytes> custom) {
    // The sizes used in the tests follow from this layout: 6 bytes of magic, 4 of version, 4 of
    // count, 12 for each entry, 4 for the custom flag, then an 8-byte length from version 2 on and
    // the section itself. Three entries and a 6-byte section give 14 + 36 + 4 + 8 + 6 = 68.
    Bytes b = {'T', 'A', 'R', 'N', 'E', 'L'};
    put32(b, version);
    put32(b, static_cast<uint32_t>(entries.size()));
    for (const auto& [id, value] : entries) {
        put32(b, id);
        uint64_t bits;
        // Copies the double's bits unchanged, so a NaN or an infinity can be put into a chunk as
        // well.
        std::memcpy(&bits, &value, 8);
        put64(b, bits);
    }
    put32(b, custom ? 1 : 0);
    if (custom) {
        // Version 1 writes no length; its section runs to the end of the data.
        if (version >= 2) put64(b, custom->size());
        b.insert(b.end(), custom->begin(), custom->end());
    }
    return b;
}

// The saturator's custom section: a 4-byte tag, the mode byte, which must match the class, and a
// flag byte.
Bytes section(uint8_t mode, uint8_t flag) {
    return {'M', 'V', '0', '1', mode, flag};
}

// Runs each test against both classes of one loaded bundle. Tests make their own instances through
// create, several where a load must meet a state untouched by earlier ones.
class SaturatorState : public ::testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        module_ = testhost::LoadModule(testhost::BundleModulePath());
        if (module_) factory_ = testhost::Factory{module_->GetFactory()};
    }
    static void TearDownTestSuite() {
        if (factory_.f != nullptr) factory_.release();
        // Cleared so that SetUp catches a later run of the suite whose load fails, instead of
        // finding the old pointer.
        factory_ = {nullptr};
        module_.reset();
    }
    void SetUp() override { ASSERT_NE(factory_.f, nullptr); }

    std::unique_ptr<Instance> create() const {
        vst3::PClassInfo info{};
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and create
        // must return one.
        EXPECT_EQ(factory_.classInfo(GetParam(), &info), vst3::kResultOk);
        void* obj = nullptr;
        EXPECT_EQ(factory_.create(info.cid, vst3::kIComponentIid, &obj), vst3::kResultOk);
        auto inst = std::make_unique<Instance>(obj);
        EXPECT_EQ(inst->c->lpVtbl->initialize(inst->c, nullptr), vst3::kResultOk);
        return inst;
    }
    // The class index doubles as the mode byte of its custom section.
    uint8_t mode() const { return static_cast<uint8_t>(GetParam()); }

    static std::unique_ptr<testhost::Module> module_;
    static testhost::Factory factory_;
};

std::unique_ptr<testhost::Module> SaturatorState::module_;
testhost::Factory SaturatorState::factory_{nullptr};

TEST_P(SaturatorState, FreshInstanceWritesItsWholeChunkInOneHostWrite) {
    auto inst = create();
    vst3host::MemoryStream s;
    ASSERT_EQ(inst->getState(s), vst3::kResultOk);
    EXPECT_EQ(s.writes, 1);
    ASSERT_EQ(s.bytes.size(), 68u);
    // Magic, version 2, a count of 3 and the first entry's id, 0.
    const Bytes head = {'T', 'A', 'R', 'N', 'E', 'L', 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(s.bytes.begin(), s.bytes.begin() + 18), head);
    // Custom flag 1, the 64-bit length 6 and the section itself.
    const Bytes tail = {1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 'M', 'V', '0', '1', mode(), 0};
    EXPECT_EQ(Bytes(s.bytes.end() - 18, s.bytes.end()), tail);

    vst3host::MemoryStream shortStream;
    // The 68-byte chunk does not fit into 60, and getState must report that.
    shortStream.writeLimit = 60;
    EXPECT_EQ(inst->getState(shortStream), vst3::kResultFalse);
    EXPECT_EQ(inst->c->lpVtbl->getState(inst->c, nullptr), vst3::kResultFalse);
    // Without editor state the controller's state is the same chunk.
    vst3host::MemoryStream controller;
    ASSERT_EQ(inst->getControllerState(controller), vst3::kResultOk);
    EXPECT_EQ(controller.bytes, s.bytes);
}

TEST_P(SaturatorState, ComponentAndControllerLoadsRestoreTheSameState) {
    auto source = create();
    ASSERT_EQ(source->setParam(0, 0.25),
              vst3::kResultOk);  // also pins the block variant's transition
    ASSERT_EQ(source->setParam(1, 0.75), vst3::kResultOk);
    const Bytes state = source->State();
    ASSERT_EQ(state.size(), 68u);

    using Load = vst3::tresult (Instance::*)(vst3host::MemoryStream&) const;
    // All three load calls take the same chunk. A new target each time keeps an earlier load from
    // hiding one that does nothing.
    for (Load load :
         {&Instance::setState, &Instance::setComponentState, &Instance::setControllerState}) {
        auto target = create();
        vst3host::MemoryStream s(state);
        ASSERT_EQ(((*target).*load)(s), vst3::kResultOk);
        // Comparing the bytes covers the custom section too, which param does not show.
        EXPECT_EQ(target->State(), state);
        EXPECT_EQ(target->param(0), 0.25);
    }
}

// prepare sets up a new stream and may run more than once for a case, so it must not use up what
// it captured.
struct StreamCase {
    const char* name;
    std::function<void(vst3host::MemoryStream&)> prepare;
};

// A chunk of 5000 bytes whose registered entries come last, after 4096 bytes.
Bytes longChunk(uint8_t mode) {
    // 411 entries of the unregistered id 99 and the three real ones take 414 * 12 = 4968 bytes,
    // and the other fields add 32. The real ones start at 14 + 411 * 12 = 4946, so a loader that
    // stopped after 4096 bytes would miss them.
    std::vector<std::pair<uint32_t, double>> entries(411, {99, 0.5});
    entries.insert(entries.end(), {{0, 0.25}, {1, 0.75}, {2, 0}});
    return chunk(2, entries, section(mode, 0));
}

TEST_P(SaturatorState, LoadsWhatHostStreamsHandOver) {
    // Id 2 is left out: a chunk need not list every parameter to load.
    const Bytes plain = chunk(2, {{0, 0.25}, {1, 0.75}}, section(mode(), 0));
    auto tenIn = [plain](vst3host::MemoryStream& s) {
        // The filler is no valid magic, so a load that starts at 0 instead of the current position
        // fails.
        s.bytes.assign(10, 0xEE);
        s.bytes.insert(s.bytes.end(), plain.begin(), plain.end());
        s.position = 10;
    };
    const StreamCase cases[] = {
        {"the whole stream", [plain](vst3host::MemoryStream& s) { s.bytes = plain; }},
        {"10 bytes into a 78-byte stream", tenIn},
        {"10 bytes in, tell failing",
         [tenIn](vst3host::MemoryStream& s) { tenIn(s), s.tellResult = vst3::kResultFalse; }},
        {"10 bytes in, seek failing",
         [tenIn](vst3host::MemoryStream& s) { tenIn(s), s.seekResult = vst3::kNotImplemented; }},
        {"short reads", [plain](vst3host::MemoryStream& s) { s.bytes = plain, s.maxRead = 5; }},
        {"5000 bytes in chunks, tell failing",
         [this](vst3host::MemoryStream& s) {
             // Even without a position from tell, the entries past 4096 bytes must be read.
             s.bytes = longChunk(mode()), s.tellResult = vst3::kResultFalse;
         }},
        {"version 1, custom section to the end",
         [this](vst3host::MemoryStream& s) {
             s.bytes = chunk(1, {{0, 0.25}, {1, 0.75}}, section(mode(), 0));
         }},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto inst = create();
        vst3host::MemoryStream s;
        c.prepare(s);
        ASSERT_EQ(inst->setState(s), vst3::kResultOk);
        EXPECT_EQ(inst->param(0), 0.25);
        EXPECT_EQ(inst->param(1), 0.75);
    }
}

TEST_P(SaturatorState, RefusedLoadsLeaveTheStateAsItWas) {
    const auto good = [this] { return chunk(2, {{0, 0.25}, {1, 0.75}}, section(mode(), 0)); };
    const auto cut = [good](size_t n) {
        // good has 56 bytes: header to 14, entries to 38, custom flag to 42, length to 50, section
        // to 56. So 30 falls in the second entry, 42 drops the length and 52 leaves 2 of the
        // section's 6 bytes.
        Bytes b = good();
        b.resize(n);
        return b;
    };
    Bytes hugeCustom = chunk(2, {{0, 0.25}}, std::nullopt);
    // Swaps the trailing custom flag 0 for 1 and declares a section of 64 MiB + 1 bytes, with none
    // of them behind it.
    hugeCustom.resize(hugeCustom.size() - 4);
    put32(hugeCustom, 1);
    put64(hugeCustom, (64ull << 20) + 1);
    Bytes negativeCount = good();
    // Bytes 10 to 13 hold the count, after magic and version; all ones read as -1 when signed.
    negativeCount[10] = negativeCount[11] = negativeCount[12] = negativeCount[13] = 0xFF;
    Bytes badMagic = good();
    badMagic[0] = 'X';

    const StreamCase cases[] = {
        {"read failing",
         [good](vst3host::MemoryStream& s) { s.bytes = good(), s.readResult = -1; }},
        {"tell failing, 100 bytes per read of 5000",
         [this](vst3host::MemoryStream& s) {
             // Differs from the accepted 5000-byte case only in the read size: at 100 bytes a time
             // the load would need 50 reads, and it is refused.
             s.bytes = longChunk(mode()), s.tellResult = vst3::kResultFalse, s.maxRead = 100;
         }},
        {"empty", [](vst3host::MemoryStream&) {}},
        {"5 bytes", [cut](vst3host::MemoryStream& s) { s.bytes = cut(5); }},
        {"bad magic", [badMagic](vst3host::MemoryStream& s) { s.bytes = badMagic; }},
        {"version 0",
         [](vst3host::MemoryStream& s) {
             // Versions 1 and 2 load, so 0 and 3 are the nearest values on either side.
             s.bytes = chunk(0, {{0, 0.25}}, std::nullopt);
         }},
        {"version 3",
         [](vst3host::MemoryStream& s) {
             s.bytes = chunk(3, {{0, 0.25}}, std::nullopt);
         }},
        {"negative count", [negativeCount](vst3host::MemoryStream& s) { s.bytes = negativeCount; }},
        {"cut inside the entries", [cut](vst3host::MemoryStream& s) { s.bytes = cut(30); }},
        {"cut before the custom length", [cut](vst3host::MemoryStream& s) { s.bytes = cut(42); }},
        {"cut inside the custom section", [cut](vst3host::MemoryStream& s) { s.bytes = cut(52); }},
        {"custom length over the limit",
         [hugeCustom](vst3host::MemoryStream& s) { s.bytes = hugeCustom; }},
        {"the other variant's section",
         [this](vst3host::MemoryStream& s) {
             // 1 - mode() swaps 0 and 1, which gives the section the other class writes.
             s.bytes = chunk(2, {{0, 0.25}}, section(1 - mode(), 0));
         }},
        {"flag byte 2",
         [this](vst3host::MemoryStream& s) {
             s.bytes = chunk(2, {{0, 0.25}}, section(mode(), 2));
         }},
        {"section of 5 bytes",
         [](vst3host::MemoryStream& s) {
             s.bytes = chunk(2, {{0, 0.25}}, Bytes{'M', 'V', '0', '1', 0});
         }},
        {"section of 7 bytes",
         [this](vst3host::MemoryStream& s) {
             // chunk writes the length as 7, so the framing holds and the refusal comes from the
             // section's own size.
             Bytes sec = section(mode(), 0);
             sec.push_back(0);
             s.bytes = chunk(2, {{0, 0.25}}, sec);
         }},
        {"a NaN value after a good one",
         [this](MemoryStream& s) {
             // The good 0.25 comes first: no value may take effect until all entries have been
             // checked.
             s.bytes = chunk(2, {{0, 0.25}, {1, std::nan("")}}, section(mode(), 0));
         }},
        {"an infinite value",
         [this](MemoryStream& s) {
             s.bytes = chunk(2, {{1, -HUGE_VAL}}, section(mode(), 0));
         }},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto inst = create();
        // 0.4 and 0.6 differ from every value in the chunks, so even a partly applied load would
        // show in the bytes compared below.
        ASSERT_EQ(inst->setParam(1, 0.4), vst3::kResultOk);
        ASSERT_EQ(inst->setParam(0, 0.6), vst3::kResultOk);
        const Bytes before = inst->State();
        vst3host::MemoryStream s;
        c.prepare(s);
        EXPECT_EQ(inst->setState(s), vst3::kResultFalse);
        vst3host::MemoryStream again;
        // The first load may have moved the stream's position, so the second call gets a stream of
        // its own.
        c.prepare(again);
        EXPECT_EQ(inst->setComponentState(again), vst3::kResultFalse);
        EXPECT_EQ(inst->State(), before);
    }
    auto inst = create();
    EXPECT_EQ(inst->c->lpVtbl->setState(inst->c, nullptr), vst3::kResultFalse);
    EXPECT_EQ(inst->e->lpVtbl->setState(inst->e, nullptr), vst3::kResultFalse);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, SaturatorState, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Block" : "Retained"; });

TEST(RecorderState, ALoadThatChangesTheLatencyTellsTheHost) {
    auto inst = Instance::Create(testhost::kRecorder);
    vst3host::ComponentHandler handler;
    ASSERT_EQ(inst->e->lpVtbl->setComponentHandler(inst->e, handler.iface()), vst3::kResultOk);
    // The recorder's one-byte section sets its latency. 0 leaves it as it was, so the host must
    // hear nothing.
    vst3host::MemoryStream same(chunk(2, {}, Bytes{0}));
    ASSERT_EQ(inst->setState(same), vst3::kResultOk);
    EXPECT_TRUE(handler.calls().empty());
    vst3host::MemoryStream longer(chunk(2, {}, Bytes{32}));
    ASSERT_EQ(inst->setComponentState(longer), vst3::kResultOk);
    // 8 is the latency-changed flag of restartComponent, and one load sends it once.
    EXPECT_EQ(handler.calls(), std::vector<std::string>{"restartComponent 8"});
    EXPECT_EQ(inst->a->lpVtbl->getLatencySamples(inst->a), 32u);
    // handler is declared after inst and so destroyed before it; detaching keeps inst from holding
    // a dead pointer.
    inst->e->lpVtbl->setComponentHandler(inst->e, nullptr);
}

TEST(RecorderState, EditorStateOfItsOwnStaysApartFromTheComponentsChunk) {
    // This class has controller state of its own, 'E', 'D' and one byte, where the saturator's
    // controller hands out the component's chunk.
    auto inst = Instance::Create(testhost::kEditorState);
    const Bytes component = inst->State();
    vst3host::MemoryStream out;
    ASSERT_EQ(inst->getControllerState(out), vst3::kResultOk);
    EXPECT_EQ(out.bytes, (Bytes{'E', 'D', 7}));
    EXPECT_EQ(out.writes, 1);

    vst3host::MemoryStream in(Bytes{'E', 'D', 9});
    ASSERT_EQ(inst->setControllerState(in), vst3::kResultOk);
    vst3host::MemoryStream back;
    ASSERT_EQ(inst->getControllerState(back), vst3::kResultOk);
    EXPECT_EQ(back.bytes, (Bytes{'E', 'D', 9}));
    // Changing the editor byte from 7 to 9 must not touch the component's chunk.
    EXPECT_EQ(inst->State(), component);

    // A component chunk is no editor state and is refused here, while the saturator's controller
    // accepts one.
    vst3host::MemoryStream chunkInstead(component);
    EXPECT_EQ(inst->setControllerState(chunkInstead), vst3::kResultFalse);
    vst3host::MemoryStream failing(Bytes{'E', 'D', 1});
    failing.readResult = -1;
    EXPECT_EQ(inst->setControllerState(failing), vst3::kResultFalse);
    vst3host::MemoryStream refusing;
    refusing.writeResult = vst3::kResultFalse;
    EXPECT_EQ(inst->getControllerState(refusing), vst3::kResultFalse);
    EXPECT_EQ(inst->e->lpVtbl->getState(inst->e, nullptr), vst3::kResultFalse);
}

}  // namespace
