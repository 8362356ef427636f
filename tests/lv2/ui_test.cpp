// The X11 UI through its C ABI in a real X server (an Xvfb of this test
// process): it opens the editor in the host's parent window, paints it as
// the host's idle calls run, a pointer drag (xdotool) reaches the host as
// a port write, the scale option sizes it, and cleanup takes the window away.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "lv2/renders.hpp"
#include "tools/host/lv2/urid.hpp"
#include "x11/x11.hpp"

namespace {

namespace x11 = testsupport::x11;

struct Write {
    uint32_t Port;
    float Value;
};

// The host side of one UI instance.
class UIHost {
  public:
    // Loads the UI binary, finds the descriptor for this plug-in and instantiates it with the
    // host's features. Each early return leaves handle_ null, so a test has to check ok() before
    // it uses the instance. EXPECT is used because gtest's ASSERT macros cannot be used in a
    // constructor.
    UIHost(x11::Connection& conn, const std::string& uri, float scale, bool withParent = true)
        : parent_(conn, 0, 0, 800, 600) {
        lib_ = dlopen((lv2test::BuildDir() + "/Morvane.lv2/Morvane_ui.so").c_str(),
                      RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(lib_, nullptr) << dlerror();
        if (lib_ == nullptr) return;
        auto entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(
            dlsym(lib_, "lv2ui_descriptor"));
        // The entry function is asked for index 0, 1 and so on until it returns null, as LV2
        // defines. If the symbol was not found, the loop does not run and d_ stays null.
        for (uint32_t i = 0; entry != nullptr && entry(i) != nullptr; ++i) {
            if (std::string(entry(i)->URI) == uri + "#ui") d_ = entry(i);
        }
        EXPECT_NE(d_, nullptr);
        if (d_ == nullptr) return;
        idle_ = static_cast<const LV2UI_Idle_Interface*>(d_->extension_data(LV2_UI__idleInterface));
        EXPECT_NE(idle_, nullptr);

        scale_ = scale;
        // The option holds a pointer to scale_, not a copy, and the feature list points at
        // options_ and resize_. All of them are members so that they live as long as the instance,
        // and for that reason a UIHost must stay at its address.
        options_[0] = {
            LV2_OPTIONS_INSTANCE,        0,      urids_.Map(LV2_UI__scaleFactor), sizeof(float),
            urids_.Map(LV2_ATOM__Float), &scale_};
        // A zeroed entry ends the option array.
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        // A lambda without captures converts to the plain function pointer that the C struct
        // needs; the handle carries the object instead.
        resize_ = {this, [](LV2UI_Feature_Handle h, int w, int hgt) {
                       static_cast<UIHost*>(h)->sizes.push_back({w, hgt});
                       return 0;
                   }};
        featureList_ = {{LV2_URID__map, urids_.map()},
                        {LV2_OPTIONS__options, options_},
                        {LV2_UI__resize, &resize_}};
        if (withParent) {
            // The window ID itself travels in the data pointer. It is not the address of a
            // variable that holds the ID.
            featureList_.push_back(
                {LV2_UI__parent, reinterpret_cast<void*>(uintptr_t{parent_.id()})});
        }
        // Addresses are taken only once featureList_ is complete, since a later push_back could
        // move its elements. LV2 expects the pointer array to end with null.
        for (const LV2_Feature& f : featureList_) features_.push_back(&f);
        features_.push_back(nullptr);
        handle_ =
            d_->instantiate(d_, uri.c_str(), "", &UIHost::write, this, &widget_, features_.data());
        // An instance is expected exactly when a parent window was offered, so the constructor
        // checks the refusal case too.
        EXPECT_EQ(handle_ != nullptr, withParent);
    }
    ~UIHost() {
        // Cleanup comes before dlclose because the descriptor and its functions live in the
        // library. The parent window is a member and is destroyed after this body, so it still
        // exists while the UI closes.
        if (handle_ != nullptr) d_->cleanup(handle_);
        // The binary stays mapped (nodelete); closing only drops the reference.
        if (lib_ != nullptr) dlclose(lib_);
    }

    bool ok() const { return handle_ != nullptr && idle_ != nullptr; }
    bool instantiated() const { return handle_ != nullptr; }
    xcb_window_t widget() const {
        // For an X11 UI the widget pointer carries the window ID as its value and must not be
        // dereferenced.
        return static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(widget_));
    }
    xcb_window_t parent() const { return parent_.id(); }
    // A non-zero result would mean that the UI has been closed.
    void idle() { EXPECT_EQ(idle_->idle(handle_), 0); }
    // Format 0 is LV2's plain float protocol, so the size is that of one float.
    void portEvent(uint32_t port, float v) { d_->port_event(handle_, port, sizeof v, 0, &v); }
    void cleanup() {
        d_->cleanup(handle_);
        // Clearing the handle keeps the destructor from cleaning up the same instance twice.
        handle_ = nullptr;
    }
    // Runs idle calls until `done` holds; false after five seconds.
    bool idleUntil(const std::function<bool()>& done) {
        // The condition is tested after each idle call, so at least one call goes before the first
        // test. The steady clock keeps the limit independent of changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            idle();
            if (done()) return true;
        }
        return false;
    }

    std::vector<Write> writes;
    std::vector<std::pair<int, int>> sizes;

  private:
    static void write(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer) {
        // Only plain float control writes are accepted; both checks come before the buffer is read
        // as a float.
        ASSERT_EQ(format, 0u);
        ASSERT_EQ(size, sizeof(float));
        static_cast<UIHost*>(c)->writes.push_back({port, *static_cast<const float*>(buffer)});
    }

    // Declared first and therefore destroyed last, after the feature data that refers to it.
    x11::HostWindow parent_;
    void* lib_ = nullptr;
    const LV2UI_Descriptor* d_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
    lv2host::URIDMap urids_;
    float scale_ = 1;
    LV2_Options_Option options_[2];
    LV2UI_Resize resize_{};
    std::vector<LV2_Feature> featureList_;
    std::vector<const LV2_Feature*> features_;
    LV2UI_Handle handle_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
};

std::pair<int, int> geometry(x11::Connection& conn, xcb_window_t w) {
    // xcb allocates the reply with malloc, so free() is the matching release. The reply is null
    // when the request fails, for example for a window that no longer exists, and the size is then
    // 0 by 0.
    auto* g = xcb_get_geometry_reply(conn.get(), xcb_get_geometry(conn.get(), w), nullptr);
    if (g == nullptr) return {0, 0};
    const std::pair<int, int> size{g->width, g->height};
    free(g);
    return size;
}

size_t colours(x11::Connection& conn, xcb_window_t w, int width, int height) {
    const x11::Pixels px = x11::ReadPixels(conn, w, 0, 0, width, height);
    // Counts distinct pixel values. The tests take more than 20 as the sign of a painted editor,
    // since a blank window shows a single colour.
    return std::set<uint32_t>(px.values.begin(), px.values.end()).size();
}

class LV2UI : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(x11::UseServer().empty());
        connection_ = std::make_unique<x11::Connection>();
        ASSERT_TRUE(connection_->ok());
    }
    // Made anew for every test in SetUp, so conn() is valid only once that has succeeded.
    std::unique_ptr<x11::Connection> connection_;
    x11::Connection& conn() { return *connection_; }
};

TEST_F(LV2UI, OpensPaintsAndADragWritesTheTransitionPort) {
    for (const lv2test::ClassNames* cls : {&lv2test::kPublished, &lv2test::kRetained}) {
        SCOPED_TRACE(cls->URI);
        UIHost host(conn(), cls->URI, 1);
        ASSERT_TRUE(host.ok());
        ASSERT_NE(host.widget(), 0u);
        const auto children = conn().children(host.parent());
        // The widget has to be a direct child of the host's window, not a top-level window of its
        // own.
        EXPECT_NE(std::find(children.begin(), children.end(), host.widget()), children.end());
        EXPECT_EQ(geometry(conn(), host.widget()), std::make_pair(300, 158));
        EXPECT_TRUE(host.idleUntil([&] { return colours(conn(), host.widget(), 300, 158) > 20; }));

        // The dial's centre, dragged upwards.
        ASSERT_TRUE(x11::Xdotool({"mousemove", "--window", std::to_string(host.widget()), "250",
                                  "93", "mousedown", "1", "mousemove", "--window",
                                  std::to_string(host.widget()), "250", "40", "mouseup", "1"}));
        // The pointer went from y 93 to y 40, 53 pixels up. The loop waits for the last write to
        // exceed 0.1, so a write that carries only a small change does not end it.
        EXPECT_TRUE(host.idleUntil([&] {
            return !host.writes.empty() && host.writes.back().Value > 0.1f;
        })) << host.writes.size()
            << " writes";
        for (const Write& w : host.writes) EXPECT_EQ(w.Port, 5u);  // "transition"

        // A value from the host is shown, not written back.
        const size_t writes = host.writes.size();
        // Ports 5 and 4 are both set from the host side, followed by one idle call so that the UI
        // can react before the writes are counted again.
        host.portEvent(5, 0.2f);
        host.portEvent(4, 3);
        host.idle();
        EXPECT_EQ(host.writes.size(), writes);

        // Cleaned up by hand while the parent is still open, so that its list of children can be
        // read afterwards.
        host.cleanup();
        const auto after = conn().children(host.parent());
        EXPECT_EQ(std::find(after.begin(), after.end(), host.widget()), after.end());
    }
}

// An X11 UI has nowhere to go without ui:parent: no instance, no window.
TEST_F(LV2UI, RefusesAHostWithoutAParentWindow) {
    // The last argument leaves ui:parent out of the features; the map, options and resize entries
    // are still offered.
    UIHost host(conn(), lv2test::kPublished.URI, 1, false);
    EXPECT_FALSE(host.instantiated());
}

TEST_F(LV2UI, ScaleFactorOptionSizesTheEditor) {
    UIHost host(conn(), lv2test::kPublished.URI, 2);
    ASSERT_TRUE(host.ok());
    // Twice the 300 by 158 that the editor has at scale 1.
    EXPECT_EQ(geometry(conn(), host.widget()), std::make_pair(600, 316));
    EXPECT_TRUE(host.idleUntil([&] { return colours(conn(), host.widget(), 600, 316) > 20; }));
}

}  // namespace
