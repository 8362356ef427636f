// The plug view bridge as a host drives it through the view's tables: the
// attachment state machine, input routing, size negotiation, content scale,
// the editor's context (resize requests, timers on the host's run loop).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugin/wrapper_view.hpp"
#include "view_test_util.hpp"
#include "vst3/errors.hpp"

namespace viewtest {
namespace {

using vst3::kInvalidArgument;
using vst3::kResultFalse;
using vst3::kResultOk;

// Builds a view around a scripted editor, calls it through the host's tables and compares the
// result codes, the calls the editor logged and the state left in a test frame. A test whose
// editor starts a timer sets the frame before attaching, because the timer is registered on the
// run loop reached through that frame. Frames are locals declared after the view and so are
// destroyed before it, which is why tests release the view explicitly. Counts of live bridges and
// tick objects show whether anything outlives its release.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST_F(ViewTest, AttachmentFollowsTheStateMachine) {
    View v = make();
    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    // The steps share one view and run in order, each starting from the state the step before it
    // left, so rows cannot be moved freely.
    struct Step {
        const char* what;
        std::function<vst3::tresult()> call;
        vst3::tresult want;
    } steps[] = {
        {"removed before attached", [&] { return v.removed(); }, kResultFalse},
        {"null parent", [&] { return v.attached(0); }, kInvalidArgument},
        {"null type", [&] { return v.attached(42, nullptr); }, kInvalidArgument},
        {"other platform", [&] { return v.attached(42, "HWND"); }, kResultFalse},
        {"attach", [&] { return v.attached(42); }, kResultOk},
        {"attach twice", [&] { return v.attached(43); }, kResultFalse},
        {"removed", [&] { return v.removed(); }, kResultOk},
        {"removed twice", [&] { return v.removed(); }, kResultFalse},
        {"attach again", [&] { return v.attached(44); }, kResultOk},
    };
    for (const Step& s : steps) EXPECT_EQ(s.call(), s.want) << s.what;
    // Three of the nine steps reach the editor. The refused ones, including the second attach with
    // parent 43, leave no line in its log.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"Attach X11EmbedWindowID 42", "Remove",
                                                       "Attach X11EmbedWindowID 44"}));
    v.release();
    EXPECT_EQ(script->calls.back(), "Remove") << "destroying an attached view removes it";
    // The last removed is not called by the test: it comes from releasing the attached view. Five
    // attached calls precede the second removed, but three are recorded.
    EXPECT_EQ(
        inst->observed(),
        (std::vector<std::string>{
            "IEditController.setComponentHandler", "IEditController.createView",
            "IPlugView.removed", "IPlugView.attached", "IPlugView.attached", "IPlugView.attached",
            "IPlugView.removed", "IPlugView.removed", "IPlugView.attached", "IPlugView.removed"}));
}

TEST_F(ViewTest, PlatformSupportIsTheEditors) {
    View v = make();
    EXPECT_EQ(v.supported(kX11), kResultOk);
    // Differs from the accepted name only in the case of the last letter; the scripted editor
    // compares exactly.
    EXPECT_EQ(v.supported("X11EmbedWindowId"), kResultFalse);
    EXPECT_EQ(v.supported(nullptr), kResultFalse);
    script->supports = false;
    EXPECT_EQ(v.supported(kX11), kResultFalse);
    EXPECT_EQ(v.attached(), kResultFalse);
    // An unsupported platform is refused before the editor's Attach is called.
    EXPECT_TRUE(script->calls.empty());
    v.release();
}

TEST_F(ViewTest, FailedAttachLeavesTheViewDetachedWithNoTimer) {
    script->timer = std::chrono::milliseconds(16);
    // The scripted Attach starts its timer first and returns this error afterwards, so the bridge
    // has a running timer to clean up.
    script->attachErr = common::Errorf("editor refused");
    View v = make();
    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    EXPECT_EQ(v.attached(), kResultFalse);
    EXPECT_TRUE(frame.timers().empty()) << "the timer it started was stopped";
    EXPECT_EQ(frame.loopRefs(), 0);
    // The failed attach did not count as an attachment, so there is nothing to remove.
    EXPECT_EQ(v.removed(), kResultFalse);
    script->attachErr = {};
    // The same view can attach once the editor accepts, which needs a new timer on the same frame.
    EXPECT_EQ(v.attached(), kResultOk);
    v.release();
}

TEST_F(ViewTest, AFailureInsideTheEditorIsAnsweredFalse) {
    // Throws from inside a call the host makes through the table. The exception has to be turned
    // into a result code before it reaches the caller.
    struct thrower : plainEditor {
        using plainEditor::plainEditor;
        common::Error Resize(framework::effect::EditorSize) override {
            throw common::Panic("editor panicked");
        }
    };
    auto s = script;
    // Built by hand because make() offers just the plain and the full editor.
    inst = std::make_unique<testhost::EditorInstance>(
        [s](const framework::effect::EditorContext& ctx) {
            return std::unique_ptr<framework::effect::EditorView>(
                std::make_unique<thrower>(s, ctx));
        });
    View v{inst->createView()};
    vst3::ViewRect r{0, 0, 300, 158};
    EXPECT_EQ(v.onSize(&r), kResultFalse);
    EXPECT_EQ(v.attached(), kResultOk) << "the view stays usable";
    v.release();
}

TEST_F(ViewTest, InputReachesOnlyAnAttachedEditorWithInput) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full editor" : "plain editor");
        // A new script for each pass keeps the log indexes below valid, with Attach at 0.
        script = std::make_shared<Script>();
        View v = make(full);
        auto all = [&] {
            return std::vector<vst3::tresult>{
                v.v->lpVtbl->onWheel(v.v, 2.5f),
                v.v->lpVtbl->onKeyDown(v.v, u'a', 30, 1),
                v.v->lpVtbl->onKeyUp(v.v, u'a', -2, int16_t(0x8001)),
                v.v->lpVtbl->onFocus(v.v, 1),
            };
        };
        const std::vector<vst3::tresult> none(4, kResultFalse);
        EXPECT_EQ(all(), none) << "before attach";
        ASSERT_EQ(v.attached(), kResultOk);
        EXPECT_EQ(all(), full ? std::vector<vst3::tresult>(4, kResultOk) : none);
        script->inputUsed = false;
        // Wheel and key calls pass on whether the editor used the input. OnFocus returns nothing,
        // so focus is answered with success either way.
        const std::vector<vst3::tresult> unused{kResultFalse, kResultFalse, kResultFalse,
                                                kResultOk};
        EXPECT_EQ(all(), full ? unused : none);
        if (full) {
            // Entries 1 to 4 are the first round after attaching, which also shows that the round
            // before it logged nothing. The modifier bits 0x8001 read as a signed 16-bit value are
            // 32769 - 65536 = -32767.
            EXPECT_EQ(
                std::vector<std::string>(script->calls.begin() + 1, script->calls.begin() + 5),
                (std::vector<std::string>{"OnWheel 2.5", "OnKey 97 30 1 down",
                                          "OnKey 97 -2 -32767 up", "OnFocus true"}));
        }
        v.removed();
        EXPECT_EQ(all(), none) << "after removed";
        v.release();
    }
}

TEST_F(ViewTest, OnSizeStoresTheHostRectangleOnlyWhenTheEditorAccepts) {
    // The view is not attached in this test: unlike input, sizes reach the editor without an
    // attachment.
    View v = make();
    vst3::ViewRect initial = v.size();
    EXPECT_EQ(initial.right, 300);
    EXPECT_EQ(initial.bottom, 158);
    EXPECT_EQ(v.getSize(nullptr), kInvalidArgument);
    // The extents decide: right 5 minus left 10 is -5, and kMax - kMin is 4294967295, which does
    // not fit in 32 bits. The accepted row gives 410 - 10 = 400 by 320 - 20 = 300.
    struct Case {
        const char* what;
        vst3::ViewRect rect;
        bool refuse;
        vst3::tresult want;
    } cases[] = {
        {"zero height", {0, 0, 300, 0}, false, kInvalidArgument},
        {"negative width", {10, 0, 5, 100}, false, kInvalidArgument},
        {"width beyond 32 bits", {kMin, 0, kMax, 100}, false, kInvalidArgument},
        {"refused", {0, 0, 400, 300}, true, kResultFalse},
        {"accepted", {10, 20, 410, 320}, false, kResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->resizeErr = c.refuse ? common::Errorf("no") : common::Error{};
        vst3::ViewRect r = c.rect;
        EXPECT_EQ(v.onSize(&r), c.want);
        const vst3::ViewRect got = v.size();
        // The accepted row comes last, so every row before it must still find the initial
        // rectangle.
        const vst3::ViewRect& want = c.want == kResultOk ? c.rect : initial;
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
    }
    EXPECT_EQ(v.onSize(nullptr), kInvalidArgument);
    // One line is from the refused row and one from the accepted row. The three invalid rectangles
    // were stopped before the editor.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"Resize 400 300", "Resize 400 300"}));
    v.release();
}

TEST_F(ViewTest, SizeConstraintAsksAResizableEditor) {
    View plain = make(false);
    vst3::ViewRect r{0, 0, 500, 400};
    EXPECT_EQ(plain.canResize(), kResultFalse);
    EXPECT_EQ(plain.check(&r), kResultFalse);
    // The next make() replaces the instance that created this view, so the view is released first.
    plain.release();

    View v = make(true);
    EXPECT_EQ(v.canResize(), kResultOk);
    EXPECT_EQ(v.check(nullptr), kInvalidArgument);
    // The editor's answer is applied from the left and top edges, which stay put: 5 + 600 = 605
    // and 6 + 316 = 322. Zero extents, which onSize rejects, are passed to the editor here. In the
    // last row kMax - 10 + 300 exceeds 32 bits, so the answer cannot be expressed as a rectangle.
    struct Case {
        const char* what;
        vst3::ViewRect rect;
        framework::effect::EditorSize constrained;
        vst3::tresult want;
        vst3::ViewRect after;
    } cases[] = {
        {"unchanged", {5, 6, 505, 406}, {0, 0}, kResultOk, {5, 6, 505, 406}},
        {"constrained", {5, 6, 505, 406}, {600, 316}, kResultOk, {5, 6, 605, 322}},
        {"zero extents passed on", {5, 6, 5, 6}, {300, 158}, kResultOk, {5, 6, 305, 164}},
        {"extent beyond 32 bits",
         {kMin, 0, kMax, 10},
         {300, 158},
         kInvalidArgument,
         {kMin, 0, kMax, 10}},
        {"constrained to nothing", {0, 0, 10, 10}, {-1, 5}, kResultFalse, {0, 0, 10, 10}},
        {"edge overflows",
         {kMax - 10, 0, kMax, 10},
         {300, 158},
         kResultFalse,
         {kMax - 10, 0, kMax, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script->constrained = c.constrained;
        // The check rewrites the rectangle in place, so it gets a copy. After a refusal the copy
        // must be unchanged.
        vst3::ViewRect rect = c.rect;
        EXPECT_EQ(v.check(&rect), c.want);
        EXPECT_EQ(rect.left, c.after.left);
        EXPECT_EQ(rect.top, c.after.top);
        EXPECT_EQ(rect.right, c.after.right);
        EXPECT_EQ(rect.bottom, c.after.bottom);
    }
    v.release();
}

TEST_F(ViewTest, ContentScaleFactorIsCheckedThenHandedToAScalableEditor) {
    View v = make(true);
    struct Case {
        float factor;
        bool refuse;
        vst3::tresult want;
    } cases[] = {
        {0, false, kInvalidArgument},
        {-1, false, kInvalidArgument},
        {std::nanf(""), false, kInvalidArgument},
        {std::numeric_limits<float>::infinity(), false, kInvalidArgument},
        {1.5f, false, kResultOk},
        {2, true, kResultFalse},
    };
    for (const Case& c : cases) {
        script->scaleErr = c.refuse ? common::Errorf("no") : common::Error{};
        EXPECT_EQ(v.scale(c.factor), c.want) << c.factor;
    }
    // The zero, negative, NaN and infinite factors never got to the editor; the refused 2 did, and
    // its error became kResultFalse.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"SetScaleFactor 1.5", "SetScaleFactor 2"}));
    v.release();

    View plain = make(false);
    EXPECT_EQ(plain.scale(1), kResultFalse);
    // The factor is checked before the capability: a plain editor answers kResultFalse to 1 but
    // kInvalidArgument to 0.
    EXPECT_EQ(plain.scale(0), kInvalidArgument);
    plain.release();
}

TEST_F(ViewTest, ResizeRequestGoesToTheHostFrame) {
    View v = make();
    // A copy of the context, used further down after the view is destroyed.
    const framework::effect::EditorContext ctx = script->ctx;
    common::Error err = ctx.RequestResize({400, 300});
    EXPECT_EQ(err.message(), "host resizeView returned 1") << "no frame set";

    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    EXPECT_TRUE(ctx.RequestResize({400, 300}).ok());
    frame.resizeResult = vst3::kNotImplemented;
    EXPECT_EQ(ctx.RequestResize({500, 300}).message(), "host resizeView returned 3");
    // The empty width is refused before the host is asked, so the frame records no call for it.
    EXPECT_TRUE(ctx.RequestResize({0, 300}).Is(vst3::ErrInvalidArgument));
    EXPECT_EQ(frame.calls(),
              (std::vector<std::string>{"resizeView 0 0 400 300", "resizeView 0 0 500 300"}));
    // A successful request is just the host's consent; the view keeps its 300 until onSize
    // arrives.
    EXPECT_EQ(v.size().right, 300) << "the rectangle changes only with onSize";

    // A host that answers with onSize at once.
    frame.resizeResult = kResultOk;
    // The frame now calls onSize from within resizeView, so the view is entered again while its
    // own request is still running.
    frame.resizeCallsOnSize = true;
    EXPECT_TRUE(ctx.RequestResize({640, 480}).ok());
    EXPECT_EQ(v.size().right, 640);
    // The one left is the reference setFrame took.
    EXPECT_EQ(frame.frameRefs(), 1) << "the call's own references are gone";

    v.release();
    EXPECT_TRUE(ctx.RequestResize({400, 300}).Is(vst3::ErrNotImplemented)) << "view destroyed";
    EXPECT_TRUE(ctx.MarkDirty().Is(vst3::ErrNotImplemented)) << "host without IComponentHandler2";
}

TEST_F(ViewTest, TimersRunOnTheHostRunLoopInWholeMilliseconds) {
    // Intervals are rounded up: 16,000,001 ns is just over 16 ms and registers as 17, and 1 ns
    // registers as 1 rather than 0.
    struct Case {
        int64_t ns;
        const char* registered;
    } cases[] = {
        {16'000'000, "registerTimer 16"}, {16'000'001, "registerTimer 17"}, {1, "registerTimer 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ns);
        script = std::make_shared<Script>();
        script->timer = std::chrono::nanoseconds(c.ns);
        View v = make();
        vst3host::PlugFrame frame;
        // Must come before attached, since the scripted Attach starts its timer at once.
        v.setFrame(frame.iface());
        ASSERT_EQ(v.attached(), kResultOk);
        EXPECT_EQ(frame.calls(), std::vector<std::string>{c.registered});
        EXPECT_EQ(frame.loopRefs(), 1);
        frame.fire();
        frame.fire();
        EXPECT_EQ(script->ticks, 2);

        // A stop from the editor ends it once; the bridge does not stop it again.
        script->stop();
        script->stop();
        // One registration and one unregistration; the second stop added nothing.
        EXPECT_EQ(frame.calls().size(), 2u);
        EXPECT_EQ(frame.loopRefs(), 0);
        frame.fire();
        EXPECT_EQ(script->ticks, 2);
        v.removed();
        EXPECT_EQ(frame.calls().back(), "unregisterTimer");
        // Removing the view after the editor stopped its own timer must not unregister it a second
        // time.
        EXPECT_EQ(frame.calls().size(), 2u);
        EXPECT_EQ(plugin::livePlugViewTicks(), 0u);
        v.release();
    }
}

TEST_F(ViewTest, HostDroppingTheViewDuringATickLetsTheTickFinish) {
    script->timer = std::chrono::milliseconds(16);
    View v = make();
    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    ASSERT_EQ(v.attached(), kResultOk);
    // Drops the last reference while the editor's tick is still on the stack.
    script->onTick = [&] { v.release(); };
    frame.fire();
    // Remove comes before ticked: the editor is detached during the tick, yet the object has to
    // survive until the callback returns, because it still writes to the log.
    EXPECT_EQ(script->calls,
              (std::vector<std::string>{"Attach X11EmbedWindowID 42", "Remove", "ticked"}));
    EXPECT_TRUE(frame.timers().empty());
    EXPECT_EQ(frame.frameRefs(), 0);
    // The delayed destruction is complete by the time fire returns.
    EXPECT_EQ(plugin::livePlugViewBridges(), 0u);
    EXPECT_EQ(plugin::livePlugViewTicks(), 0u);
}

TEST_F(ViewTest, TimerStartFailsWithoutAHostRunLoopOrOutsideAttachment) {
    struct Case {
        const char* what;
        bool runLoop;
        vst3::tresult registerResult;
    } cases[] = {{"frame without run loop", false, kResultOk},
                 {"run loop refuses", true, kResultFalse}};
    // Both rows end in the same error from StartTimer, whether the run loop is absent or present
    // but refusing the registration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script = std::make_shared<Script>();
        script->timer = std::chrono::milliseconds(16);
        View v = make();
        vst3host::PlugFrame frame(c.runLoop);
        frame.registerResult = c.registerResult;
        v.setFrame(frame.iface());
        EXPECT_EQ(v.attached(), kResultFalse) << "an editor that needs its timer fails to attach";
        EXPECT_TRUE(script->timerErr.Is(vst3::ErrNotImplemented)) << script->timerErr.message();
        // Holds for the refused registration too: the reference to the run loop is given back on
        // failure.
        EXPECT_EQ(frame.loopRefs(), 0);
        EXPECT_EQ(plugin::livePlugViewTicks(), 0u);
        v.release();
    }

    script = std::make_shared<Script>();
    View v = make();
    vst3host::PlugFrame frame;
    v.setFrame(frame.iface());
    const framework::effect::EditorContext ctx = script->ctx;
    auto tick = [] {};
    // A frame with a run loop is already set, so the missing attachment alone causes this refusal.
    EXPECT_TRUE(ctx.StartTimer(std::chrono::milliseconds(16), tick).err.Is(vst3::ErrNotImplemented))
        << "detached";
    ASSERT_EQ(v.attached(), kResultOk);
    EXPECT_TRUE(ctx.StartTimer(std::chrono::nanoseconds(0), tick).err.Is(vst3::ErrInvalidArgument));
    EXPECT_TRUE(
        ctx.StartTimer(std::chrono::milliseconds(16), nullptr).err.Is(vst3::ErrInvalidArgument));
    auto started = ctx.StartTimer(std::chrono::milliseconds(5), tick);
    ASSERT_TRUE(started.ok());
    // The invalid requests above registered nothing; this is the one valid timer, left running on
    // purpose for the release below.
    EXPECT_EQ(frame.timers().size(), 1u);
    v.release();
    EXPECT_TRUE(frame.timers().empty()) << "destroying the view stops its timers";
    EXPECT_EQ(frame.loopRefs(), 0);
    started.value();  // the stop of a destroyed view does nothing
}

}  // namespace
}  // namespace viewtest
