// The saturator's editor offscreen: what each class's panel shows and does,
// and its pictures at scale 1 and 2, by pixels and against reference PNGs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/format.hpp"
#include "fontstore/font.hpp"
#include "morvane/editor.hpp"
#include "morvane/processor.hpp"
#include "panelkit/text.hpp"
#include "panelkit/theme.hpp"
#include "tools/render/snapshot.hpp"

namespace morvane {
namespace {

namespace native = ui::native;
using panelkit::RGBA;

// Edits reach the registry and the processor as the runtime's setParamNormalized does.
struct RuntimeParams final : ui::editorkit::Params {
    explicit RuntimeParams(processor& p) : p(p) {}
    std::pair<double, bool> Normalized(uint32_t id) const override {
        return p.GetParameters()->GetNormalized(id);
    }
    common::Error BeginEdit(uint32_t) const override { return {}; }
    // The registry takes the value first, so it already holds the new one when the processor hears
    // of the change.
    common::Error PerformEdit(uint32_t id, double v) const override {
        p.GetParameters()->Get(id)->SetNormalized(v);
        p.ControllerParameterChanged(id, v);
        return {};
    }
    common::Error EndEdit(uint32_t) const override { return {}; }
    processor& p;
};

struct NullWindow final : panelkit::Window {
    void Invalidate() override {}
    bool Capture() override { return true; }
    void ReleaseCapture() override {}
    void Focus() override {}
    void SetClipboardText(std::string_view) override {}
    void RequestClipboardText() override {}
    // Puts the list two units below its opener at exactly the size asked for, with no screen to
    // limit it, so a test can open a list without a window.
    std::optional<panelkit::rect> OpenList(panelkit::rect opener, double w, double h) override {
        return panelkit::rect{opener.x, opener.y + opener.h + 2, w, h};
    }
    void InvalidateList() override {}
    void CloseList() override {}
};

struct Editor {
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // build is reported with EXPECT.
    explicit Editor(kind mode) : p(newProcessor(mode)) {
        auto [built, err] =
            panelkit::Panel::New(std::make_shared<RuntimeParams>(*p),
                                 panelkit::RegistrySource(*p->GetParameters()), editorLayout(*p));
        EXPECT_TRUE(err.ok()) << err.message();
        panel = std::move(built);
        panel->Attach(&window);
    }
    // The states are fetched anew at each call, so a test sees what the panel shows after its
    // latest edit. Index 0 is the choice and index 1 the dial.
    panelkit::State count() const { return panel->states()[0]; }
    panelkit::State transition() const { return panel->states()[1]; }
    // Writes the registry alone and does not tell the processor, unlike PerformEdit above. Tests
    // use it to set a starting value without the side effects of a user's edit.
    void setPlain(uint32_t id, double v) { p->GetParameters()->Get(id)->SetPlain(v); }
    double plain(uint32_t id) const { return p->GetParameters()->Get(id)->GetPlain(); }
    void wheel(double x, double y, double notches) {
        native::Event e;
        e.Kind = native::EventWheel;
        e.X = x;
        e.Y = y;
        e.WheelY = notches;
        panel->Event(e);
    }

    // The order matters: members are destroyed from last to first, so the panel goes before the
    // window it is attached to and the processor its parameters refer to.
    std::unique_ptr<processor> p;
    NullWindow window;
    std::unique_ptr<panelkit::Panel> panel;
};

TEST(SaturatorEditor, OpensWithTheClassNameAndItsDefaults) {
    const struct {
        kind mode;
        const char* title;
        const char* count;
        double transition;
        const char* text;
    } cases[] = {{kind::published, "Morvane", "16", 0.01, "0.01"},
                 {kind::retained, "Morvane (Retained)", "4", 0.5, "0.5"}};
    for (const auto& c : cases) {
        Editor ed(c.mode);
        EXPECT_EQ(ed.panel->layout().Title, c.title);
        EXPECT_EQ(ed.panel->layout().Width, 300);
        EXPECT_EQ(ed.panel->layout().Height, 158);
        EXPECT_EQ(ed.count().Text, c.count);
        EXPECT_DOUBLE_EQ(ed.transition().Value, c.transition);
        EXPECT_EQ(ed.transition().Text, c.text);
    }
}

// The parameter may hold a fraction, but the panel shows a whole count. The halves tested go down,
// 8.5 to 8 and 2.5 to 2, while 8.6 goes up to 9.
TEST(SaturatorEditor, ChoiceShowsTheCountInForce) {
    Editor ed(kind::retained);
    for (auto [plain, shown] :
         {std::pair{8.4, "8"}, {8.5, "8"}, {8.6, "9"}, {2.5, "2"}, {32.0, "32"}}) {
        ed.setPlain(countID, plain);
        EXPECT_EQ(ed.count().Text, shown) << plain;
    }
    // Counts 1 to 32 lie 31 steps apart, so a normalized value shown as a whole count is a
    // multiple of 1/31: 0.1 is 3.1 steps and has to land on a whole one. The comparison is exact,
    // without a tolerance.
    for (double n : {0.0, 0.1, 0.2580645, 0.5, 0.77, 1.0}) {
        const double shown = shownCount(n);
        EXPECT_EQ(shown * 31, std::round(shown * 31)) << "a whole count at " << n;
    }
}

// The list runs 1 to 8, then 12, 16, 24 and 32, and a notch down goes to the next larger entry.
// 8.4 counts as the 8 it shows and moves to 12, 10 lies between entries and goes up the list to 8,
// and 32 stays at the end.
TEST(SaturatorEditor, WheelOverTheChoiceMovesOneEntryOfTheList) {
    Editor ed(kind::retained);
    for (auto [from, notches, want] : {std::tuple{8.0, -1.0, 12.0},
                                       {8.0, 1.0, 7.0},
                                       {8.4, -1.0, 12.0},
                                       {10.0, 1.0, 8.0},
                                       {32.0, -1.0, 32.0}}) {
        ed.setPlain(countID, from);
        ed.wheel(150, 93, notches);
        EXPECT_DOUBLE_EQ(ed.plain(countID), want) << from << " turned " << notches;
    }
}

TEST(SaturatorEditor, BlockVariantPinsTheShownTransitionAfterACountEdit) {
    Editor ed(kind::published);
    ed.setPlain(transitionID, 0.8);
    EXPECT_EQ(ed.transition().Text, "0.8");
    // A press at x 185 falls in the arrow area, right of the separator at 171, and so opens the
    // list.
    ed.panel->Event([] {
        native::Event e;
        e.Kind = native::EventPointerDown;
        e.Button = native::ButtonLeft;
        e.X = 185;
        e.Y = 93;
        return e;
    }());
    ASSERT_TRUE(ed.panel->openedList());
    // Rows count from 0: rows 0 to 7 are the counts 1 to 8, then 12, 16 and 24.
    ed.panel->choose(10);  // 24
    EXPECT_DOUBLE_EQ(ed.plain(countID), 24);
    // The count edit leaves the transition parameter at 0.8 but has the processor run with 0.01.
    // The panel must show the value in force, not the one in the registry.
    EXPECT_TRUE(ed.p->transitionReset());
    EXPECT_DOUBLE_EQ(ed.transition().Value, 0.01);
    EXPECT_EQ(ed.transition().Text, "0.01");
    EXPECT_DOUBLE_EQ(ed.plain(transitionID), 0.8) << "the parameter itself is unchanged";

    // One notch up adds 0.01 to the shown 0.01, not to the stored 0.8. Editing the transition
    // itself also ends the reset, so parameter and display agree again.
    ed.wheel(250, 93, 1);
    EXPECT_DOUBLE_EQ(ed.plain(transitionID), 0.02) << "the dial turns from what it shows";
    EXPECT_FALSE(ed.p->transitionReset());
    EXPECT_EQ(ed.transition().Text, "0.02");

    Editor sample(kind::retained);
    sample.setPlain(transitionID, 0.8);
    sample.wheel(150, 93, -1);
    EXPECT_EQ(sample.transition().Text, "0.8") << "only the block variant pins";
}

// 10 falls between the entries 8 and 12; typing must keep it and not move it to a neighbour.
TEST(SaturatorEditor, TypedCountsOutsideTheListAreTakenAsTheyAre) {
    Editor ed(kind::retained);
    ed.panel->open(*ed.panel->widgets()[0]);
    ed.panel->insert("10");
    ed.panel->apply();
    EXPECT_DOUBLE_EQ(ed.plain(countID), 10);
    EXPECT_EQ(ed.count().Text, "10");
}

// Pictures.

struct Case {
    const char* className;
    double scale;
    const char* reference;
};

class EditorPicture : public ::testing::TestWithParam<Case> {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests never index an empty
    // picture.
    void SetUp() override {
        auto [pic, err] = render::PaintEditor(GetParam().className, GetParam().scale);
        ASSERT_TRUE(err.ok()) << err.message();
        picture = std::move(pic);
        s = GetParam().scale;
    }
    // Takes logical coordinates and truncates to the pixel that holds them: at scale 2, x 299.5 is
    // column 599. Rows follow each other without padding, four bytes a pixel. The range is not
    // checked, so the point must lie inside the picture.
    RGBA at(double x, double y) const {
        const int px = int(x * s), py = int(y * s);
        const uint8_t* p = &picture.rgba[(size_t(py) * size_t(picture.width) + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    render::Picture picture;
    double s = 1;
};

std::string show(RGBA c) {
    return common::Sprintf("(%d, %d, %d, %d)", c.R, c.G, c.B, c.A);
}

// Both colours are compared as text, so a failure prints their channels. As a macro it reports the
// line of the failing check, which a helper function would hide.
#define EXPECT_INK(x, y, ink) EXPECT_EQ(show(at(x, y)), show(ink)) << "at " << (x) << ", " << (y)

TEST_P(EditorPicture, ShowsTheFrameTheChoiceAndTheDial) {
    using namespace panelkit;
    ASSERT_EQ(picture.width, int(300 * s));
    ASSERT_EQ(picture.height, int(158 * s));
    // At scale 2 this is 0.5, so 300 - last is 299.5 and reaches column 599, the last of 600.
    const double last = 1 / s;  // the last pixel's logical offset from the edge
    for (auto [x, y] :
         {std::pair{0.0, 0.0}, {300 - last, 0.0}, {0.0, 158 - last}, {300 - last, 158 - last}}) {
        EXPECT_INK(x, y, colorBackground);
    }

    // The separator: (14, 35), 272 by 1.
    for (double x : {14.0, 100.0, 286 - last}) EXPECT_INK(x, 35, colorBorder);
    // The points just outside the line on all four sides must be background, which pins its
    // position and its thickness of one unit.
    EXPECT_INK(14 - last, 35, colorBackground);
    EXPECT_INK(286, 35, colorBackground);
    EXPECT_INK(100, 35 - last, colorBackground);
    EXPECT_INK(100, 36, colorBackground);

    // The choice box (124, 81, 72, 24): a one-unit border around the body,
    // the arrow area's separator at x 171.
    EXPECT_INK(124, 93, colorBorder);
    EXPECT_INK(196 - last, 93, colorBorder);
    EXPECT_INK(150, 81, colorBorder);
    EXPECT_INK(150, 105 - last, colorBorder);
    EXPECT_INK(125, 85, colorBody);
    EXPECT_INK(171, 84, colorBorder);
    EXPECT_INK(123, 93, colorBackground);

    // The dial: the track all round, the value arc up to the value's angle.
    const bool retained = std::string_view(GetParam().className) == "Morvane (Retained)";
    // The dial's centre is (250, 93) and its track's radius 24. Since y grows downwards, angles
    // run clockwise on the screen: 0 is right and pi is left.
    const auto onArc = [&](double angle) {
        return std::pair{250 + 24 * std::cos(angle), 93 + 24 * std::sin(angle)};
    };
    const auto [rightX, rightY] = onArc(0);
    EXPECT_INK(rightX, rightY, colorTrack);
    // The left point lies an eighth of a turn past the start of the arc. The retained class's
    // default of 0.5 reaches beyond it, the other's 0.01 does not.
    const auto [leftX, leftY] = onArc(M_PI);
    EXPECT_INK(leftX, leftY, retained ? colorAccent : colorTrack);
    // The angle is three quarters of pi, the arc's start. The small addition steps just inside it,
    // where even the arc for 0.01 has colour.
    const auto [lowX, lowY] = onArc(2.356194490192345 + 0.004);
    EXPECT_INK(lowX, lowY, colorAccent) << "the value arc starts lower left";
    EXPECT_INK(250, 93 + 12, colorBody);
    EXPECT_INK(250, 93 - 24 - 6, colorBackground) << "between track and label";
}

TEST_P(EditorPicture, TitleStaysInTheBoxItsFaceDraws) {
    const std::string title = GetParam().className[0] != 0 ? GetParam().className : "Morvane";
    auto face = panelkit::newFace(true, 15 * s);
    const fontstore::PixelBounds box =
        face->Bounds(int32_t(std::lround(14 * s)) * 64, int32_t(std::lround(24 * s)) * 64, title);
    // The bounds start inside out, so the first inked pixel sets all four. If maxX is still -1
    // after the scan, nothing was drawn.
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    // Stops above the separator at y 35, which would otherwise count as part of the title.
    for (int y = 0; y < int(35 * s); ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
            // Any pixel that is not exactly background counts as ink, the faint edges of smoothed
            // letters included.
            if (RGBA{p[0], p[1], p[2], p[3]} == panelkit::colorBackground) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "a title was drawn";
    EXPECT_GE(minX, box.MinX);
    EXPECT_GE(minY, box.MinY);
    // The box's upper bounds are exclusive, hence less-than here, while its lower bounds are
    // inclusive.
    EXPECT_LT(maxX, box.MaxX);
    EXPECT_LT(maxY, box.MaxY);
    EXPECT_LE(minX - int(14 * s), int(2 * s)) << "left-aligned at x 14";
    // Leaves four units below the baseline for descenders: at scale 2 the lowest ink may be at row
    // 56.
    EXPECT_LE(maxY, int(24 * s + 4 * s)) << "on the baseline at y 24";
    EXPECT_NEAR(maxX - minX + 1, panelkit::textWidth(true, title, 15) * s, 3 * s);
}

TEST_P(EditorPicture, EqualsItsReferenceExactly) {
    // The encoded files are compared, not the pixels, so a change in the PNG encoder also needs
    // new references.
    const std::vector<uint8_t> png = render::EncodePng(picture);
    const std::filesystem::path ref = std::filesystem::path(std::getenv("MORVANE_SOURCE_DIR")) /
                                      "tests/panelkit/reference" / GetParam().reference;
    // Writes the reference before it is read back, so an updating run compares the picture with
    // itself. The stream is a temporary and closes at the end of the statement, before the file is
    // opened again.
    if (std::getenv("MORVANE_UPDATE_REFERENCES") != nullptr) {
        std::ofstream(ref, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // A missing reference reads as empty and so fails below like any other difference, with the
    // new picture written out.
    std::ifstream in(ref, std::ios::binary);
    const std::vector<uint8_t> want{std::istreambuf_iterator<char>(in), {}};
    if (png != want) {
        const char* dir = std::getenv("MORVANE_BUILD_DIR");
        const std::filesystem::path out =
            std::filesystem::path(dir != nullptr ? dir : ".") / "pictures" / GetParam().reference;
        std::filesystem::create_directories(out.parent_path());
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        ADD_FAILURE() << "the picture differs from " << ref << "; it is written to " << out
                      << " (MORVANE_UPDATE_REFERENCES=1 rewrites the reference)";
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, EditorPicture,
                         ::testing::Values(Case{"Morvane", 1, "editor-morvane-1x.png"},
                                           Case{"Morvane", 2, "editor-morvane-2x.png"},
                                           Case{"Morvane (Retained)", 1, "editor-retained-1x.png"},
                                           Case{"Morvane (Retained)", 2, "editor-retained-2x.png"}),
                         [](const auto& info) {
                             // "editor-" is seven characters long, so index 7 is the first letter
                             // of the class part: m for morvane, r for retained. A new reference
                             // file has to keep that prefix.
                             return std::string(info.param.reference[7] == 'm' ? "Block"
                                                                               : "Sample") +
                                    (info.param.scale == 1 ? "At1x" : "At2x");
                         });

}  // namespace
}  // namespace morvane
