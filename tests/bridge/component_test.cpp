// The instance record over the probe module: faces, queries, the shared
// reference count, handles, the component handler slot and the failure guard.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "bridge/component.hpp"
#include "probe/fixture.hpp"
#include "tools/host/vst3/handler.hpp"
#include "vst3/midi.hpp"
#include "vst3/units.hpp"
#include "vst3/view.hpp"

namespace testhost {
namespace {

using ComponentFaces = ProbeTest;

// Drives the module as a host would, through raw interface tables, and watches the effects from
// outside. The fixture creates instances and wraps the reference calls, while its control record
// counts processor events and injects failures. Most tests follow the shared count returned by
// AddRef and Release, since one count covers every face of an instance. handleOf reads the handle
// straight out of the component record, so it needs the IComponent pointer; another face has a
// different address and would yield garbage.
uintptr_t handleOf(void* componentFace) {
    return static_cast<bridge::Component*>(componentFace)->goComponent;
}

// Creation itself hands over one reference, so the count runs 1, 2, 1, 0.
TEST_F(ComponentFaces, CreatedInstanceHoldsOneReference) {
    auto* c = CreateComponent();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(AddRef(c), 2u);
    EXPECT_EQ(Release(c), 1u);
    EXPECT_EQ(Release(c), 0u);
}

TEST_F(ComponentFaces, EveryFaceAnswersForTheWholeObject) {
    auto* controller =
        static_cast<vst3::IEditController*>(Create(kProbeFull, vst3::kIEditControllerIid));
    ASSERT_NE(controller, nullptr);
    // The query adds a reference, bringing the shared count to 2.
    auto* audio = Query<vst3::IAudioProcessor>(controller, vst3::kIAudioProcessorIid);
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(static_cast<void*>(audio), static_cast<void*>(controller));
    EXPECT_EQ(AddRef(controller), 3u);  // host, query, this one: one shared count
    Release(controller);

    struct Case {
        const char* name;
        vst3::Uid iid;
    };
    const Case faces[] = {{"FUnknown", vst3::kFUnknownIid},
                          {"IPluginBase", vst3::kIPluginBaseIid},
                          {"IComponent", vst3::kIComponentIid}};
    // Asks a secondary face, so the answer must lead back to the primary one. The count goes from
    // 2 to 3 here.
    void* component = Query<void>(audio, vst3::kIComponentIid);
    for (const Case& c : faces) {
        // The base interfaces must come back at the same address as IComponent, because hosts
        // compare FUnknown pointers to decide whether two faces belong to one object.
        EXPECT_EQ(Query<void>(audio, c.iid), component) << c.name;
        Release(component);
    }
    // Returns the component reference, 3 to 2, which leaves just the controller and audio
    // references for the checks below.
    Release(component);
    // Releasing the audio face last is a final release like any other.
    EXPECT_EQ(Release(controller), 1u);
    EXPECT_EQ(Release(audio), 0u);
    EXPECT_EQ(control_->liveProcessors.load(), 0);
}

TEST_F(ComponentFaces, OptionalFacesFollowTheProcessorsExtensions) {
    struct Case {
        ProbeClass cls;
        vst3::Uid iid;
        bool answered;
    };
    // The plain class lacks the optional faces, and even the full class refuses IPlugView: the
    // view is an object of its own, not a face of the component.
    const Case cases[] = {
        {kProbeFull, vst3::kIUnitInfoIid, true},   {kProbeFull, vst3::kIMidiMappingIid, true},
        {kProbePlain, vst3::kIUnitInfoIid, false}, {kProbePlain, vst3::kIMidiMappingIid, false},
        {kProbeFull, vst3::kIPlugViewIid, false},
    };
    for (const Case& c : cases) {
        auto* comp = CreateComponent(c.cls);
        ASSERT_NE(comp, nullptr);
        // Starts as a non-null dummy so that a refusal has to clear it; starting from null would
        // hide a missing write.
        void* face = reinterpret_cast<void*>(1);
        const vst3::tresult r = QueryInterface(comp, c.iid, &face);
        EXPECT_EQ(r == vst3::kResultOk, c.answered) << c.cls;
        if (c.answered) {
            // Creation and query make 2, so giving back the face leaves 1, held by comp.
            EXPECT_EQ(Release(face), 1u);
        } else {
            EXPECT_EQ(r, vst3::kNoInterface);
            EXPECT_EQ(face, nullptr);
        }
        EXPECT_EQ(Release(comp), 0u);
    }
}

// The IID is a real one that an instance does not answer. The instance is therefore built first,
// refused by the query and then released, which must leave no processor behind.
TEST_F(ComponentFaces, RefusedCreationIIDTearsTheInstanceDown) {
    vst3::tresult r = 0;
    EXPECT_EQ(Create(kProbeFull, vst3::kIPluginFactoryIid, &r), nullptr);
    EXPECT_EQ(r, vst3::kNoInterface);
    EXPECT_EQ(control_->liveProcessors.load(), 0);
    EXPECT_EQ(control_->terminateCalls.load(), 1);  // the final release terminated it
}

TEST_F(ComponentFaces, InvalidProgramListRefusesCreation) {
    testing::internal::CaptureStderr();
    vst3::tresult r = 0;
    EXPECT_EQ(Create(kProbeBadPrograms, vst3::kIComponentIid, &r), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, vst3::kNoInterface);
    // Compares the whole captured text, so one extra log line fails the test as well as a changed
    // message. The program number in it is a zero-based index.
    EXPECT_EQ(log, "tarnel: empty name for factory program 1: invalid argument\n");
}

TEST_F(ComponentFaces, HandlesAreNeverReused) {
    auto* a = CreateComponent();
    // Read the handle before the release: that is the last reference, and the record must not be
    // touched afterwards.
    const uintptr_t first = handleOf(a);
    Release(a);
    auto* b = CreateComponent();
    auto* c = CreateComponent();
    // Handles count up by one even though a is gone. If a had 5, b gets 6 and c gets 7. The exact
    // steps hold only while nothing else in the process creates instances in between.
    EXPECT_EQ(handleOf(b), first + 1);
    EXPECT_EQ(handleOf(c), first + 2);
    Release(b);
    Release(c);
}

TEST_F(ComponentFaces, ConcurrentCreateAndReleaseKeepHandlesUnique) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    // Sized before the threads start, and each thread appends only to its own entry, so no lock is
    // needed.
    std::vector<std::vector<uintptr_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto* comp = CreateComponent(i % 2 == 0 ? kProbeFull : kProbePlain);
                // A failed creation is only skipped here; it shows up later as a total below 1600.
                if (comp == nullptr) continue;
                seen[t].push_back(handleOf(comp));
                // Another thread's calls may run meanwhile: each instance stays usable.
                comp->lpVtbl->setActive(comp, 1);
                auto* audio = Query<vst3::IAudioProcessor>(comp, vst3::kIAudioProcessorIid);
                // Drops the creation reference first, so the audio face alone must keep the
                // instance alive for the next call.
                Release(comp);
                audio->lpVtbl->getTailSamples(audio);
                Release(audio);
            }
        });
    }
    // Joining comes before any reading of seen, which is otherwise unsynchronised.
    for (auto& th : threads) th.join();
    std::set<uintptr_t> all;
    size_t total = 0;
    for (const auto& s : seen) {
        all.insert(s.begin(), s.end());
        total += s.size();
    }
    EXPECT_EQ(total, static_cast<size_t>(kThreads * kPerThread));
    // The set drops duplicates, so equal sizes mean that no handle was given out twice.
    EXPECT_EQ(all.size(), total);
    // Zero must not be handed out as a handle.
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_EQ(control_->liveProcessors.load(), 0);
}

TEST_F(ComponentFaces, ComponentHandlerKeepsExactlyOneReference) {
    auto* ctl = static_cast<vst3::IEditController*>(Create(kProbeFull, vst3::kIEditControllerIid));
    vst3host::ComponentHandler handler;
    vst3host::ComponentHandler other;
    EXPECT_EQ(ctl->lpVtbl->setComponentHandler(ctl, handler.iface()), vst3::kResultOk);
    // Setting the same handler again must balance its add and release: the count stays at 1
    // instead of growing to 2 or falling to 0.
    EXPECT_EQ(ctl->lpVtbl->setComponentHandler(ctl, handler.iface()), vst3::kResultOk);
    EXPECT_EQ(handler.refs(), 1);
    // Replacing the handler gives back the old reference and takes one on the new.
    EXPECT_EQ(ctl->lpVtbl->setComponentHandler(ctl, other.iface()), vst3::kResultOk);
    EXPECT_EQ(handler.refs(), 0);
    EXPECT_EQ(other.refs(), 1);
    // Null empties the slot and releases what it held.
    EXPECT_EQ(ctl->lpVtbl->setComponentHandler(ctl, nullptr), vst3::kResultOk);
    EXPECT_EQ(other.refs(), 0);
    // The final release gives back a handler that is still set.
    ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
    Release(ctl);
    EXPECT_EQ(handler.refs(), 0);
}

// Three kinds of failure are raised inside setActive. Each must stop at the module's boundary,
// become kResultFalse and be logged under the entry point's name, leaving the same instance
// usable.
TEST_F(ComponentFaces, FailureInsideSetActiveIsLoggedAndAnsweredFalse) {
    struct Case {
        probe::Failure failure;
        const char* what;
    };
    const Case cases[] = {{probe::Failure::panic, "probe: set active panicked"},
                          {probe::Failure::standard, "probe: set active threw"},
                          {probe::Failure::other, "unknown failure"}};
    auto* comp = CreateComponent(kProbePlain);
    for (const Case& c : cases) {
        control_->setActiveFailure = c.failure;
        testing::internal::CaptureStderr();
        EXPECT_EQ(comp->lpVtbl->setActive(comp, 1), vst3::kResultFalse);
        const std::string log = testing::internal::GetCapturedStderr();
        // With a start position of 0, rfind matches only at the beginning, so this is a prefix
        // test; the trace after it varies and is not compared.
        EXPECT_EQ(
            log.rfind(std::string("tarnel: panic in GoComponentSetActive: ") + c.what + "\n", 0),
            0u)
            << log;
        // The fixed prefix is 39 characters and the newline makes 40, so a longer log must hold
        // something after the message. For "unknown failure", 15 characters, that means more than
        // 55.
        EXPECT_GT(log.size(), std::strlen(c.what) + 40) << "no stack trace: " << log;
    }
    control_->setActiveFailure = probe::Failure::none;
    EXPECT_EQ(comp->lpVtbl->setActive(comp, 1), vst3::kResultOk);
    Release(comp);
}

TEST_F(ComponentFaces, FailedTerminateOnFinalReleaseIsLoggedAndStillFrees) {
    auto* ctl = static_cast<vst3::IEditController*>(Create(kProbeFull, vst3::kIEditControllerIid));
    vst3host::ComponentHandler handler;
    ctl->lpVtbl->setComponentHandler(ctl, handler.iface());
    // Set after creation, so the refusal can only strike during the final release. The count still
    // reaches 0, and both handler and processor must be let go regardless.
    control_->failTerminate = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Release(ctl), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tarnel: terminate component on final release: probe: terminate refused\n");
    EXPECT_EQ(handler.refs(), 0);
    EXPECT_EQ(control_->liveProcessors.load(), 0);
}

TEST_F(ComponentFaces, FixedAnswersOfTheComponentAndControllerFaces) {
    auto* comp = CreateComponent();
    char cid[16];
    // The fill pattern reveals any write to the buffer by a call that answers kNotImplemented.
    std::memset(cid, 0x5A, sizeof cid);
    EXPECT_EQ(comp->lpVtbl->getControllerClassId(comp, cid), vst3::kNotImplemented);
    for (char b : cid) EXPECT_EQ(b, 0x5A);
    vst3::RoutingInfo in{}, out{};
    EXPECT_EQ(comp->lpVtbl->getRoutingInfo(comp, &in, &out), vst3::kNotImplemented);
    auto* ctl = Query<vst3::IEditController>(comp, vst3::kIEditControllerIid);
    // Both calls succeed on the controller face without reaching the processor, as the zero
    // counters below show. Forwarding them would initialise or terminate a processor shared with
    // the component face.
    EXPECT_EQ(ctl->lpVtbl->initialize(ctl, nullptr), vst3::kResultOk);
    EXPECT_EQ(ctl->lpVtbl->terminate(ctl), vst3::kResultOk);
    EXPECT_EQ(control_->initializeCalls.load(), 0);
    // Must be checked before the releases, since the final one terminates the processor and raises
    // this counter.
    EXPECT_EQ(control_->terminateCalls.load(), 0);
    Release(ctl);
    Release(comp);
}

TEST_F(ComponentFaces, MidiMappingChecksItsArguments) {
    auto* comp = CreateComponent();
    auto* midi = Query<vst3::IMidiMapping>(comp, vst3::kIMidiMappingIid);
    ASSERT_NE(midi, nullptr);
    struct Case {
        int32_t bus;
        int16_t channel, controller;
        vst3::tresult want;
    };
    // Channels run from 0 to 15 and only bus 0 exists. Controller 130 is just past the range,
    // while 8 lies inside it but has no parameter.
    const Case cases[] = {
        {0, 0, 7, vst3::kResultOk},      {0, 15, 7, vst3::kResultOk},
        {0, 16, 7, vst3::kResultFalse},  {0, -1, 7, vst3::kResultFalse},
        {0, 0, 130, vst3::kResultFalse}, {0, 0, -1, vst3::kResultFalse},
        {1, 0, 7, vst3::kResultFalse},   {-1, 0, 7, vst3::kResultFalse},
        {0, 0, 8, vst3::kResultFalse},  // not assigned
    };
    for (const Case& c : cases) {
        // Success must write parameter 1, and a refusal must leave the 99 alone.
        uint32_t id = 99;
        EXPECT_EQ(
            midi->lpVtbl->getMidiControllerAssignment(midi, c.bus, c.channel, c.controller, &id),
            c.want)
            << c.bus << " " << c.channel << " " << c.controller;
        EXPECT_EQ(id, c.want == vst3::kResultOk ? 1u : 99u);
    }
    // The mapping itself is valid, so only the null output can cause the refusal, and it gets a
    // different code from an unmapped controller.
    EXPECT_EQ(midi->lpVtbl->getMidiControllerAssignment(midi, 0, 0, 7, nullptr),
              vst3::kInvalidArgument);
    Release(midi);
    Release(comp);
}

TEST_F(ComponentFaces, UnitInfoDescribesOneRootUnitWithTheProgramList) {
    auto* comp = CreateComponent();
    auto* units = Query<vst3::IUnitInfo>(comp, vst3::kIUnitInfoIid);
    ASSERT_NE(units, nullptr);
    const auto* t = units->lpVtbl;
    EXPECT_EQ(t->getUnitCount(units), 1);
    vst3::UnitInfo unit;
    // Non-zero filler makes a skipped field visible; on zeroed memory a forgotten id would pass as
    // 0.
    std::memset(&unit, 0x11, sizeof unit);
    ASSERT_EQ(t->getUnitInfo(units, 0, &unit), vst3::kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 7);
    EXPECT_EQ(std::u16string(unit.name), u"Probe Programs");
    // One past the only unit. The same record is passed in, so the index alone is at fault.
    EXPECT_EQ(t->getUnitInfo(units, 1, &unit), vst3::kInvalidArgument);
    EXPECT_EQ(t->getUnitInfo(units, 0, nullptr), vst3::kInvalidArgument);

    EXPECT_EQ(t->getProgramListCount(units), 1);
    vst3::ProgramListInfo list{};
    ASSERT_EQ(t->getProgramListInfo(units, 0, &list), vst3::kResultOk);
    EXPECT_EQ(list.id, 7);
    EXPECT_EQ(list.programCount, 3);
    EXPECT_EQ(t->getProgramListInfo(units, 1, &list), vst3::kInvalidArgument);

    vst3::String128 name{};
    EXPECT_EQ(t->getProgramName(units, 7, 1, name), vst3::kResultOk);
    EXPECT_EQ(std::u16string(name), u"B");
    // With 3 programs the valid indexes are 0 to 2. A bad program index or list ID answers
    // kResultFalse, unlike a bad unit index, which answers kInvalidArgument.
    EXPECT_EQ(t->getProgramName(units, 7, 3, name), vst3::kResultFalse);
    EXPECT_EQ(t->getProgramName(units, 5, 0, name), vst3::kResultFalse);
    EXPECT_EQ(t->getProgramName(units, 7, 0, nullptr), vst3::kInvalidArgument);
    EXPECT_EQ(t->getProgramInfo(units, 7, 0, "name", name), vst3::kResultFalse);
    EXPECT_EQ(t->hasProgramPitchNames(units, 7, 0), vst3::kResultFalse);
    EXPECT_EQ(t->getSelectedUnit(units), 0);
    EXPECT_EQ(t->selectUnit(units, 0), vst3::kResultOk);
    // Only the root unit can be selected.
    EXPECT_EQ(t->selectUnit(units, 1), vst3::kInvalidArgument);
    vst3::UnitID u = 5;
    EXPECT_EQ(t->getUnitByBus(units, 0, 0, 0, 0, &u), vst3::kResultFalse);
    EXPECT_EQ(t->setUnitProgramData(units, 7, 0, nullptr), vst3::kNotImplemented);

    // Reference counting goes to the owning object.
    EXPECT_EQ(AddRef(units), 3u);
    // Two releases undo the AddRef and the query, 3 to 1, leaving the creation reference for comp.
    Release(units);
    Release(units);
    EXPECT_EQ(Release(comp), 0u);
}

}  // namespace
}  // namespace testhost
