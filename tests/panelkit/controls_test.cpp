// Control geometry and typed-text parsing.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"

namespace panelkit::testing {
namespace {

class ControlsTest : public PanelFixture {};

TEST_F(ControlsTest, DialHitsItsBodyAndItsValueBox) {
    auto small = dial(0, 60, 93);
    small->Radius = 16;
    make({dial(0), small});
    // Qualified because inside the fixture the bare name dial is its helper function. The cast
    // yields null if the widget is of another type.
    const auto* big = dynamic_cast<const panelkit::dial*>(panel->widgets()[0].get());
    const rect box = big->valueBox();
    EXPECT_EQ((std::array{box.x, box.y, box.w, box.h}), (std::array{218.0, 121.0, 64.0, 20.0}));
    EXPECT_EQ(dynamic_cast<const panelkit::dial*>(panel->widgets()[1].get())->valueBox().w, 56)
        << "the minimum width";
    // The body reaches 28 units from (250, 93), the limit included. It meets the value box at
    // (250, 121), where the body wins; one unit lower the box does. The box's right and bottom
    // edges are exclusive, so y = 141 is a miss.
    const struct {
        double x, y;
        part want;
    } cases[] = {{278, 93, partBody},   {279, 93, partNone},    {250, 121, partBody},
                 {250, 122, partValue}, {217.9, 130, partNone}, {281.9, 140.9, partValue},
                 {250, 141, partNone}};
    for (const auto& c : cases) EXPECT_EQ(big->hit(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(ControlsTest, ChoiceWithValuesTypesLeftOfItsArrow) {
    make({choice(1, {1, 2, 4}), choice(2)});
    const widget& values = *panel->widgets()[0];
    const widget& list = *panel->widgets()[1];
    EXPECT_EQ(values.hit(124, 81), partValue);
    EXPECT_EQ(values.hit(171.9, 81), partValue);
    // The box starts at 124 and its typing field is 48 wide, so the arrow begins at 172.
    EXPECT_EQ(values.hit(172, 81), partBody);
    EXPECT_EQ(values.hit(196, 81), partNone);
    ASSERT_TRUE(values.field());
    EXPECT_EQ(values.field()->w, 48);
    EXPECT_EQ(list.hit(130, 90), partBody);
    EXPECT_FALSE(list.field()) << "a list parameter's choice takes no typing";
    EXPECT_EQ(list.text(1.0 / 3), "Low");
    // 3 is not among the values 1, 2 and 4, so it falls back to the parameter's number format.
    EXPECT_EQ(values.text(registry.Get(1)->Normalize(3)), "3.00") << "no entry: the shown value";
}

TEST_F(ControlsTest, TypedTextReadsNumbersUnitsAndNames) {
    make({dial(0), dial(1), dial(3), dial(2)});
    const struct {
        // An index into the widgets made above, not a parameter ID: widget 2 shows parameter 3 and
        // widget 3 shows parameter 2.
        int widget;
        const char* text;
        bool ok;
        double plain;
    } cases[] = {
        {1, "1,5", true, 1.5},    {1, " 12 ", true, 12},   {1, "2k", true, 32},
        {1, "inf", false, 0},     {1, "nan", false, 0},    {1, "3 Hz", false, 0},
        {2, "3 s", true, 1000},   {2, "0.4 s", true, 400}, {2, "250 ms", true, 250},
        {2, "250 MS", true, 250}, {2, ".5e2", true, 50},   {2, "3 Hz", false, 0},
        {3, "Mid", true, 2},      {3, "Loud", false, 0},   {0, "-1", true, 0},
    };
    // Readable numbers beyond the range are accepted and clamped: 3 s is 3000 ms but gives 1000,
    // and -1 gives 0. A unit foreign to the parameter refuses the whole text.
    for (const auto& c : cases) {
        const base& b = panel->widgets()[std::size_t(c.widget)]->data();
        auto [v, ok] = b.parse(c.text, 0);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok && c.ok) {
            // parse returns a normalized value, so it is converted back before comparing.
            EXPECT_DOUBLE_EQ(b.param->Denormalize(v), c.plain) << c.text;
        }
    }
}

TEST_F(ControlsTest, ShownTextCarriesTheUnitOnceAndEditableDropsIt) {
    make({dial(3)});
    const base& b = panel->widgets()[0]->data();
    EXPECT_EQ(b.shown(0.25), "250.00 ms");
    EXPECT_EQ(b.editable(0.25), "250.00");
    auto own = dial(3);
    // The formatter receives the normalized 0.25, hence the factor 1000. Its text already ends in
    // the unit, which must not be added again.
    own->Common.Format = [](double v) { return common::Sprintf("%g ms", v * 1000); };
    make({own});
    // Fetched again from the panel, since b refers to the widget of the earlier make.
    EXPECT_EQ(panel->widgets()[0]->data().shown(0.25), "250 ms");
}

}  // namespace
}  // namespace panelkit::testing
