// Every queryInterface of the module checks its arguments the same way: a
// null IID or out pointer is refused with kInvalidArgument, a given out
// pointer is cleared on every refusal, and no refusal adds a reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/view.hpp"
#include "probe/fixture.hpp"
#include "vst3/midi.hpp"
#include "vst3/units.hpp"

namespace testhost {
namespace {

using QueryArguments = ProbeTest;

// A face under test: its interface pointer and its object's reference count.
struct Face {
    std::string name;
    void* iface;
    std::function<uint32_t()> refs;
};

uint32_t countOf(void* iface) {
    AddRef(iface);
    return Release(iface);
}

TEST_F(QueryArguments, EveryFaceRefusesNullArgumentsAndClearsTheOutPointer) {
    auto* comp = CreateComponent(kProbeFull);
    ASSERT_NE(comp, nullptr);
    // The view records are built in place: a refused query touches nothing
    // but its arguments, so no editor or host frame is needed.
    bridge::PlugView view{};
    view.iface = &bridge::view_vtable;
    view.scale = {&bridge::view_scale_vtable, &view};
    view.references = 1;
    view.scalable = 1;
    bridge::PlugViewTimer timer{&bridge::timer_vtable, nullptr, {1}, 0};

    std::vector<Face> faces = {
        {"IPluginFactory", factory_.f, [] { return countOf(factory_.f); }},
        {"IComponent", comp, [comp] { return countOf(comp); }},
    };
    const std::pair<const char*, vst3::Uid> componentFaces[] = {
        {"IAudioProcessor", vst3::kIAudioProcessorIid},
        {"IEditController", vst3::kIEditControllerIid},
        {"IUnitInfo", vst3::kIUnitInfoIid},
        {"IMidiMapping", vst3::kIMidiMappingIid},
    };
    std::vector<void*> held;
    for (const auto& [name, iid] : componentFaces) {
        void* face = Query<void>(comp, iid);
        ASSERT_NE(face, nullptr) << name;
        held.push_back(face);
        faces.push_back({name, face, [comp] { return countOf(comp); }});
    }
    faces.push_back({"IPlugView", &view, [&view] { return view.references.load(); }});
    faces.push_back(
        {"IPlugViewContentScaleSupport", &view.scale, [&view] { return view.references.load(); }});
    faces.push_back({"ITimerHandler", &timer, [&timer] { return timer.references.load(); }});

    // An IID no face answers.
    const vst3::Uid unknown = vst3::MakeUid(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321);
    struct Case {
        const char* what;
        bool iid;  // pass a valid IID (else null)
        bool obj;  // pass an out pointer (else null)
        const vst3::Uid* id;
        vst3::tresult want;
    };
    const Case cases[] = {
        {"null out pointer", true, false, &vst3::kFUnknownIid, vst3::kInvalidArgument},
        {"null IID", false, true, nullptr, vst3::kInvalidArgument},
        {"both null", false, false, nullptr, vst3::kInvalidArgument},
        {"unknown IID", true, true, &unknown, vst3::kNoInterface},
    };
    for (const Face& f : faces) {
        const uint32_t before = f.refs();
        for (const Case& c : cases) {
            SCOPED_TRACE(f.name + ": " + c.what);
            void* out = &out;  // the host's stale value
            auto* query = static_cast<vst3::FUnknown*>(f.iface)->lpVtbl->queryInterface;
            EXPECT_EQ(query(f.iface, c.iid ? c.id->data() : nullptr, c.obj ? &out : nullptr),
                      c.want);
            if (c.obj) {
                EXPECT_EQ(out, nullptr);
            }
            EXPECT_EQ(f.refs(), before) << "a refusal added a reference";
        }
    }
    for (void* face : held) Release(face);
    EXPECT_EQ(Release(comp), 0u);
}

}  // namespace
}  // namespace testhost
