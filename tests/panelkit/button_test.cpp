// The kit's number field (steppers with auto-repeat) and push button.
#include <gtest/gtest.h>

#include "panel_fixture.hpp"

namespace panelkit::testing {
namespace {

using Calls = std::vector<std::string>;
using namespace std::chrono_literals;

class ButtonTest : public PanelFixture {};

TEST_F(ButtonTest, HeldStepperRepeatsAfterTheDelayThenEveryPeriod) {
    auto field = std::make_shared<NumberField>();
    field->Common.ID = 4;
    field->X = 20;
    field->Y = 50;
    field->W = 120;
    make({field});
    setPlain(4, 10);
    panel->Event(pointer(native::EventPointerDown, 135, 60));  // plus
    EXPECT_DOUBLE_EQ(plain(4), 11) << "one step at once";
    for (auto [advance, want] : {std::pair{399ms, 11.0}, {1ms, 12.0}, {49ms, 12.0}, {1ms, 13.0}}) {
        time += advance;
        panel->Tick();
        EXPECT_DOUBLE_EQ(plain(4), want);
    }
    panel->Event(pointer(native::EventPointerUp, 135, 60));
    time += 1s;
    panel->Tick();
    EXPECT_DOUBLE_EQ(plain(4), 13);
    EXPECT_EQ(params->calls,
              (Calls{"begin 4", "perform 4 0.275", "perform 4 0.3", "perform 4 0.325", "end 4"}));

    panel->Event(pointer(native::EventPointerDown, 25, 60));  // minus
    panel->Event(pointer(native::EventPointerUp, 25, 60));
    EXPECT_DOUBLE_EQ(plain(4), 12);
    click(80, 60);
    time += 300ms;
    panel->Event(pointer(native::EventPointerDown, 80, 60));
    EXPECT_DOUBLE_EQ(plain(4), 0) << "a double click on the value resets to the default";
    EXPECT_FALSE(panel->openEntry());
}

TEST_F(ButtonTest, PushesOnlyWhenReleasedInside) {
    int pushed = 0;
    auto b = std::make_shared<Button>();
    b->Common.Label = "Reset";
    b->X = 20;
    b->Y = 50;
    b->W = 80;
    b->Press = [&] { pushed++; };
    make({b});
    const auto* w = panel->widgets()[0].get();
    panel->Event(pointer(native::EventPointerDown, 30, 60));
    EXPECT_TRUE(w->pressedState());
    panel->Event(pointer(native::EventPointerMove, 130, 60));
    EXPECT_FALSE(w->pressedState()) << "up while the pointer is outside";
    panel->Event(pointer(native::EventPointerUp, 130, 60));
    EXPECT_EQ(pushed, 0);
    click(30, 60);
    EXPECT_EQ(pushed, 1);
    panel->Event(keyDown(native::KeyTab));
    panel->Event(keyDown(native::KeySpace, ' '));
    panel->Event(keyDown(native::KeyEnter));
    EXPECT_EQ(pushed, 3) << "Space from the keyboard focus and Enter push it";
    EXPECT_FALSE(panel->Event(wheelAt(30, 60, 1))) << "no wheel";
    EXPECT_TRUE(params->calls.empty());
}

}  // namespace
}  // namespace panelkit::testing
