// The editor kit's rules that need no window: platforms, scaling, sizes,
// host input while detached, and parameter gestures reaching the host.
#include <gtest/gtest.h>

#include <cmath>

#include "kit_fixture.hpp"

namespace ui::editorkit {
namespace {

// A view over `content` whose context records resize requests.
struct Detached {
    explicit Detached(Options opts, EditorSize logical = {100, 50})
        : content(std::make_shared<Recorder>()) {
        // Set before New so that the view starts out with it: InitialSize gives this size back
        // until a scale factor or a Resize changes the target.
        content->logical = logical;
        framework::effect::EditorContext ctx;
        // The callback holds `this`, so the struct must stay at one address for as long as the
        // view may ask for a size.
        ctx.resize = [this](EditorSize s) {
            requests.push_back(s);
            return common::Error{};
        };
        view = New(ctx, content, std::move(opts));
    }
    std::shared_ptr<Recorder> content;
    std::vector<EditorSize> requests;
    // Declared last and so destroyed first, while the `requests` its callback writes to still
    // exist.
    std::unique_ptr<framework::effect::EditorView> view;

    // The cast to a reference throws when the view lacks the interface, which gtest reports as a
    // failure. Views made without Scalable have the interface too and answer a factor of 2 with an
    // error.
    framework::effect::ScalableEditor& scalable() {
        return dynamic_cast<framework::effect::ScalableEditor&>(*view);
    }
};

// An empty list sets no restriction of its own, yet X11 is still the one platform accepted. A list
// can narrow the choice but not widen it: HWND stays unsupported even when listed.
TEST(EditorKit, PlatformMustBeX11AndListedWhenRestricted) {
    struct Case {
        std::vector<framework::effect::EditorPlatform> platforms;
        const char* platform;
        bool supported;
    } cases[] = {
        {{}, "X11EmbedWindowID", true},
        {{}, "HWND", false},
        {{"HWND"}, "X11EmbedWindowID", false},
        {{"HWND"}, "HWND", false},
        {{"HWND", "X11EmbedWindowID"}, "X11EmbedWindowID", true},
    };
    for (const Case& c : cases) {
        Options o;
        o.Platforms = c.platforms;
        Detached d(o);
        EXPECT_EQ(d.view->SupportsPlatform(c.platform), c.supported) << c.platform;
        if (!c.supported) {
            // The parent 42 is not zero, so the platform is the reason for the refusal; the zero
            // parent is tried separately below.
            EXPECT_TRUE(d.view->Attach(c.platform, 42).Is(ErrInvalidAttachment));
        }
    }
    Detached d{Options{}};
    EXPECT_TRUE(d.view->Attach("X11EmbedWindowID", 0).Is(ErrInvalidAttachment));
}

// Each extent is multiplied by the factor and rounded by itself: 333 times 1.25 is 416.25 and
// gives 416, 333 times 0.5 is 166.5 and gives 167.
TEST(EditorKit, ScaleFactorSetsTheTargetRoundedToNearest) {
    struct Case {
        EditorSize logical;
        float factor;
        EditorSize target;
    } cases[] = {
        {{400, 300}, 1.5f, {600, 450}}, {{333, 333}, 1.25f, {416, 416}},
        {{333, 333}, 0.5f, {167, 167}},  // the half rounds away from zero
        {{300, 158}, 2, {600, 316}},    {{300, 158}, 8, {2400, 1264}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Options o;
        o.Scalable = true;
        Detached d(o, c.logical);
        EXPECT_EQ(d.view->InitialSize(), c.logical);
        ASSERT_TRUE(d.scalable().SetScaleFactor(c.factor).ok());
        EXPECT_EQ(d.view->InitialSize(), c.target);
        EXPECT_TRUE(d.requests.empty()) << "no window: asked for at attach";
    }
}

// Limits left at 0 mean a range of 0.5 to 8 with both ends allowed, and a view that can't scale
// still accepts 1. Limits of 1 and 2 replace that range, so 0.75 fails there. NaN compares false
// with both limits, so it needs a check that refuses it.
TEST(EditorKit, ScaleFactorOutsideTheOptionsFails) {
    struct Case {
        bool scalable;
        double minScale, maxScale;
        float factor;
        const common::Error* want;  // null: success
    } cases[] = {
        {false, 0, 0, 1, nullptr},
        {false, 0, 0, 2, &ErrScalingUnsupported},
        {true, 0, 0, 0.5f, nullptr},
        {true, 0, 0, 0.49f, &ErrScaleOutOfRange},
        {true, 0, 0, 8, nullptr},
        {true, 0, 0, 8.01f, &ErrScaleOutOfRange},
        {true, 0, 0, std::nanf(""), &ErrScaleOutOfRange},
        {true, 1, 2, 0.75f, &ErrScaleOutOfRange},
        {true, 1, 2, 2.5f, &ErrScaleOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Options o;
        o.Scalable = c.scalable;
        o.MinScale = c.minScale;
        o.MaxScale = c.maxScale;
        Detached d(o);
        common::Error err = d.scalable().SetScaleFactor(c.factor);
        if (c.want == nullptr) {
            EXPECT_TRUE(err.ok()) << err.message();
        } else {
            EXPECT_TRUE(err.Is(*c.want)) << err.message();
            EXPECT_EQ(d.view->InitialSize(), (EditorSize{100, 50})) << "target unchanged";
        }
    }
}

TEST(EditorKit, FixedSizeAcceptsOnlyItsTargetAndResizableFollowsTheHost) {
    Detached fixed{Options{}};
    EXPECT_EQ(dynamic_cast<framework::effect::ResizableEditor*>(fixed.view.get()), nullptr);
    EXPECT_TRUE(fixed.view->Resize({100, 50}).ok());
    EXPECT_TRUE(fixed.view->Resize({101, 50}).Is(ErrFixedSize));
    // A width of 0 also differs from the fixed target, so the error shows that invalid sizes are
    // sorted out before the fixed size is compared.
    EXPECT_TRUE(fixed.view->Resize({0, 50}).Is(ErrInvalidSize));
    EXPECT_TRUE(fixed.view->Resize({100, -1}).Is(ErrInvalidSize));

    Options o;
    // Giving a Constrain function makes the view resizable. Here 250 by 1300 becomes 200 by 300,
    // while 50 by 10 comes out as 0 by -990 and the kit raises both to 1.
    o.Constrain = [](EditorSize s) { return EditorSize{s.Width / 100 * 100, s.Height - 1000}; };
    Detached resizable(o);
    auto* r = dynamic_cast<framework::effect::ResizableEditor*>(resizable.view.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ConstrainSize({250, 1300}), (EditorSize{200, 300}));
    EXPECT_EQ(r->ConstrainSize({50, 10}), (EditorSize{1, 1})) << "each extent at least 1";
    // Resize takes the host's size as it is: through Constrain, 640 by 480 would have become 600
    // by 1.
    EXPECT_TRUE(resizable.view->Resize({640, 480}).ok());
    EXPECT_EQ(resizable.view->InitialSize(), (EditorSize{640, 480}));
    EXPECT_TRUE(resizable.view->Resize({0, 480}).Is(ErrInvalidSize));
}

TEST(EditorKit, HostInputWithoutAWindowReachesNothing) {
    Detached d{Options{}};
    auto& input = dynamic_cast<framework::effect::EditorInput&>(*d.view);
    EXPECT_FALSE(input.OnWheel(1));
    // The recorder's own handler returns true, so a false here means the content was not asked.
    EXPECT_FALSE(input.OnKey({u'a', 0, 0}, true));
    input.OnFocus(false);
    EXPECT_TRUE(d.content->events.empty());
    EXPECT_TRUE(d.content->keys.empty());
    d.view->Remove();
    EXPECT_EQ(d.content->detached, 0) << "removing a detached view does nothing";
}

TEST(ParamDrag, GestureReachesTheHostAndTheRegistry) {
    KitInstance k(std::make_shared<Recorder>(), Options{});
    ASSERT_TRUE(k.inst.ok());
    vst3::IPlugView* v = k.inst.createView();
    ASSERT_NE(v, nullptr);
    vst3host::ComponentHandler& host = k.inst.handler;
    // The editor factory fills k.ctx, so the view has to be created before the parameters are
    // taken from it.
    ParamDrag drag(HostParams(k.ctx.Parameters));

    EXPECT_TRUE(ParamDrag().Begin(0, 0, 0).Is(ErrUnknownParameter)) << "no edit channel";
    EXPECT_TRUE(drag.Begin(7, 0, 0).Is(ErrUnknownParameter));
    EXPECT_FALSE(drag.Active());
    drag.Set(0.3);
    drag.End();
    EXPECT_TRUE(host.calls().empty()) << "nothing sent for an unknown or inactive gesture";

    ASSERT_TRUE(drag.Begin(1, 10, 20).ok());
    EXPECT_TRUE(drag.Active());
    EXPECT_EQ(drag.ID(), 1u);
    EXPECT_EQ(drag.Value(), 0.5) << "Mix starts at 50 of 0..100";
    EXPECT_EQ(drag.Last(), -20) << "vertical: the negated y";
    // Four Set calls lead to three edits in the list below: 2 is clamped to 1, NaN and -1 together
    // give a single 0, and 0.25 passes unchanged.
    drag.Set(2.0);
    drag.Set(std::nan(""));
    drag.Set(-1);
    EXPECT_EQ(drag.Value(), 0);
    drag.Set(0.25);
    EXPECT_EQ(k.ctx.Parameters.Normalized(1).first, 0.25);

    drag.Horizontal = true;
    // Parameter 1 is still being edited here, so "endEdit 1" must reach the host before "beginEdit
    // 0". The second End further down finds no gesture and sends nothing.
    ASSERT_TRUE(drag.Begin(0, 10, 20).ok()) << "a new gesture ends the one in progress";
    EXPECT_EQ(drag.Last(), 10);
    drag.End();
    drag.End();
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"beginEdit 1", "performEdit 1 1",
                                                      "performEdit 1 0", "performEdit 1 0.25",
                                                      "endEdit 1", "beginEdit 0", "endEdit 0"}));
    v->lpVtbl->release(v);
}

}  // namespace
}  // namespace ui::editorkit
