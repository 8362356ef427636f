// The host-facing plug view records: creation, interface queries, shared
// reference counting, the frame slot and the timer handler object.
#include <gtest/gtest.h>

#include "bridge/view.hpp"
#include "plugin/wrapper_view.hpp"
#include "view_test_util.hpp"

namespace viewtest {
namespace {

// Checks who owns what among the objects the host sees: the view and its scale face, the owning
// instance, the frame and the timer handler. Most tests read a reference count, make calls through
// the tables and read the count again, since a leaked or doubly released reference shows up there.
// Live counts of bridges and tick objects confirm that the final release really frees them. Views
// are released explicitly, because those counts are checked while the test is still running.
TEST_F(ViewTest, CreateViewAnswersOnlyTheExactNameEditor) {
    // Called for the instance it creates; releasing the view at once gives a baseline count with
    // no view alive.
    make().release();
    const int32_t refs = inst->refs();
    struct Case {
        const char* name;
        bool view;
    } cases[] = {
        {"editor", true}, {"Editor", false}, {"editor2", false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        vst3::IPlugView* v = inst->createView(c.name);
        EXPECT_EQ(v != nullptr, c.view);
        if (v != nullptr) {
            EXPECT_EQ(inst->refs(), refs + 1) << "the view holds its owner";
            View{v}.release();
        }
        // Runs for refused names too, so a refusal must not keep a reference to the owner.
        EXPECT_EQ(inst->refs(), refs);
        EXPECT_EQ(plugin::livePlugViewBridges(), 0u);
    }
}

TEST_F(ViewTest, CreateViewGivesNoViewWithoutAUsableEditor) {
    // The two size rows fail late: the editor must already exist to be asked for its initial size,
    // so it has to be discarded again along with its bridge.
    struct Case {
        const char* what;
        bool provider;
        bool editor;
        framework::effect::EditorSize initial;
    } cases[] = {
        {"processor without editors", false, true, {300, 158}},
        {"provider returning none", true, false, {300, 158}},
        {"zero width", true, true, {0, 158}},
        {"negative height", true, true, {300, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = std::make_shared<Script>();
        s->initial = c.initial;
        const bool editor = c.editor;
        testhost::EditorInstance i(
            [s, editor](const framework::effect::EditorContext& ctx)
                -> std::unique_ptr<framework::effect::EditorView> {
                if (!editor) return nullptr;
                return std::make_unique<plainEditor>(s, ctx);
            },
            c.provider);
        ASSERT_TRUE(i.ok());
        const int32_t refs = i.refs();
        EXPECT_EQ(i.createView(), nullptr);
        EXPECT_EQ(i.refs(), refs);
        EXPECT_EQ(plugin::livePlugViewBridges(), 0u);
    }
}

TEST_F(ViewTest, BothFacesShareOneCountAndTheLastReleaseFreesTheView) {
    View v = make();
    ASSERT_NE(v.v, nullptr);
    const int32_t ownerRefs = inst->refs();
    EXPECT_EQ(bridge::plugViewRefCount(reinterpret_cast<bridge::PlugView*>(v.v)), 1u);

    void* same = nullptr;
    ASSERT_EQ(v.query(vst3::kIPlugViewIid, &same), vst3::kResultOk);
    EXPECT_EQ(same, v.v);
    void* unknown = nullptr;
    ASSERT_EQ(v.query(vst3::kFUnknownIid, &unknown), vst3::kResultOk);
    EXPECT_EQ(unknown, v.v);
    void* scale = nullptr;
    ASSERT_EQ(v.query(vst3::kIPlugViewContentScaleSupportIid, &scale), vst3::kResultOk);
    // The scale interface has its own address, yet it shares the view's count.
    EXPECT_NE(scale, v.v);
    // One reference from creation, three from the queries and this one make five.
    EXPECT_EQ(v.addRef(), 5u);

    auto* face = static_cast<vst3::IPlugViewContentScaleSupport*>(scale);
    EXPECT_EQ(face->lpVtbl->release(face), 4u);
    EXPECT_EQ(v.release(), 3u);
    EXPECT_EQ(v.release(), 2u);
    EXPECT_EQ(v.release(), 1u);
    // One reference is left, held through the scale face, and it alone keeps the bridge alive.
    EXPECT_EQ(plugin::livePlugViewBridges(), 1u);
    // The last reference goes through the scale face.
    EXPECT_EQ(face->lpVtbl->release(face), 0u);
    EXPECT_EQ(plugin::livePlugViewBridges(), 0u);
    EXPECT_EQ(inst->refs(), ownerRefs - 1);
}

TEST_F(ViewTest, QueryInterfaceChecksArgumentsAndCapabilities) {
    View full = make(true);
    // Any non-null value will do: it makes the clearing of the out pointer visible.
    void* obj = &obj;
    EXPECT_EQ(full.v->lpVtbl->queryInterface(full.v, vst3::kIPlugViewIid.data(), nullptr),
              vst3::kInvalidArgument);
    EXPECT_EQ(full.v->lpVtbl->queryInterface(full.v, nullptr, &obj), vst3::kInvalidArgument);
    EXPECT_EQ(obj, nullptr) << "cleared before the id is checked";
    obj = &obj;
    EXPECT_EQ(full.query(vst3::kIRunLoopIid, &obj), vst3::kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // Zero at the first release shows that the failed queries added no reference.
    EXPECT_EQ(full.release(), 0u);

    View plain = make(false);
    obj = &obj;
    // Whether the view offers this interface depends on the editor: the plain one cannot be
    // scaled.
    EXPECT_EQ(plain.query(vst3::kIPlugViewContentScaleSupportIid, &obj), vst3::kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(plain.release(), 0u);
}

TEST_F(ViewTest, SetFrameHoldsExactlyOneReferenceToTheCurrentFrame) {
    View v = make();
    vst3host::PlugFrame a, b;
    EXPECT_EQ(v.setFrame(a.iface()), vst3::kResultOk);
    // Setting the same frame again must leave the count at one, neither adding a second reference
    // nor losing the first.
    EXPECT_EQ(v.setFrame(a.iface()), vst3::kResultOk);
    EXPECT_EQ(a.frameRefs(), 1);
    EXPECT_EQ(v.setFrame(b.iface()), vst3::kResultOk);
    EXPECT_EQ(a.frameRefs(), 0);
    EXPECT_EQ(b.frameRefs(), 1);
    EXPECT_EQ(v.setFrame(nullptr), vst3::kResultOk);
    EXPECT_EQ(b.frameRefs(), 0);
    EXPECT_EQ(v.setFrame(a.iface()), vst3::kResultOk);
    v.release();
    EXPECT_EQ(a.frameRefs(), 0) << "the destroyed view released its frame";
}

TEST_F(ViewTest, TimerHandlerAnswersItsInterfacesAndIgnoresTicksAfterStop) {
    script->timer = std::chrono::milliseconds(16);
    View v = make();
    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    ASSERT_EQ(v.attached(), vst3::kResultOk);
    ASSERT_EQ(frame.timers().size(), 1u);
    // Borrowed from the frame's list without a reference of its own, so it is valid just while the
    // timer is registered.
    vst3::ITimerHandler* t = frame.timers()[0];

    void* obj = nullptr;
    EXPECT_EQ(t->lpVtbl->queryInterface(t, vst3::kITimerHandlerIid.data(), &obj), vst3::kResultOk);
    EXPECT_EQ(obj, t);
    // A successful query adds a reference, which has to be returned or the final count below would
    // not reach zero.
    t->lpVtbl->release(t);
    EXPECT_EQ(t->lpVtbl->queryInterface(t, vst3::kFUnknownIid.data(), &obj), vst3::kResultOk);
    t->lpVtbl->release(t);
    obj = &obj;
    EXPECT_EQ(t->lpVtbl->queryInterface(t, nullptr, &obj), vst3::kInvalidArgument);
    EXPECT_EQ(obj, nullptr) << "cleared like every other face's";
    EXPECT_EQ(t->lpVtbl->queryInterface(t, vst3::kIPlugViewIid.data(), &obj), vst3::kNoInterface);
    EXPECT_EQ(obj, nullptr);

    frame.fire();
    EXPECT_EQ(script->ticks, 1);

    // The host keeps the object alive past the stop; its ticks then do nothing.
    t->lpVtbl->addRef(t);
    ASSERT_EQ(v.removed(), vst3::kResultOk);
    EXPECT_TRUE(frame.timers().empty());
    EXPECT_EQ(frame.loopRefs(), 0);
    // The handler still exists through the extra reference, but the stop has cut it off from the
    // editor, so the tick count stays at 1.
    t->lpVtbl->onTimer(t);
    EXPECT_EQ(script->ticks, 1);
    // Zero means the extra reference was the last: the bridge and the frame had already given up
    // theirs.
    EXPECT_EQ(t->lpVtbl->release(t), 0u);
    EXPECT_EQ(plugin::livePlugViewTicks(), 0u);
    v.release();
}

}  // namespace
}  // namespace viewtest
