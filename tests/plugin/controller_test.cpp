// The edit controller through the probe module's IEditController table:
// parameter information, conversions, value texts and set/get.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "probe/fixture.hpp"

namespace testhost {
namespace {

// Gives every test its own controller, created through the module's factory and called through its
// C table, which is why ctl_ is passed as the first argument each time. The base fixture is set up
// first and torn down last, since the module has to outlive the object. The final Release must
// return 0, so a test that keeps a reference fails here.
class Controller : public ProbeTest {
  protected:
    void SetUp() override {
        ProbeTest::SetUp();
        ctl_ = static_cast<vst3::IEditController*>(Create(kProbeFull, vst3::kIEditControllerIid));
        ASSERT_NE(ctl_, nullptr);
        t_ = ctl_->lpVtbl;
    }
    void TearDown() override {
        EXPECT_EQ(Release(ctl_), 0u);
        ProbeTest::TearDown();
    }
    // Zeroing the buffer first guarantees a terminator, which the conversion to a string relies on
    // to find the end.
    std::u16string text(uint32_t id, double v) {
        vst3::String128 s;
        std::memset(s, 0, sizeof s);
        EXPECT_EQ(t_->getParamStringByValue(ctl_, id, v, s), vst3::kResultOk);
        return s;
    }

    vst3::IEditController* ctl_ = nullptr;
    const vst3::IEditControllerVtbl* t_ = nullptr;
};

// Parameters are looked up by index here but by id in the other calls: index 4 holds id 100. Valid
// indices run from 0 to 4.
TEST_F(Controller, ParameterInfoInRegistrationOrder) {
    // Gain, Mix, two long titles, then the runtime's program parameter.
    ASSERT_EQ(t_->getParameterCount(ctl_), 5);
    vst3::ParameterInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(t_->getParameterInfo(ctl_, 1, &info), vst3::kResultOk);
    EXPECT_EQ(info.id, 1u);
    EXPECT_EQ(std::u16string(info.title), u"Mix");
    EXPECT_EQ(std::u16string(info.shortTitle), u"Mix");
    EXPECT_EQ(std::u16string(info.units), u"");
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.defaultNormalizedValue, 0.5);
    EXPECT_EQ(info.unitId, 0);
    EXPECT_EQ(info.flags, 1);

    ASSERT_EQ(t_->getParameterInfo(ctl_, 4, &info), vst3::kResultOk);
    EXPECT_EQ(info.id, 100u);
    EXPECT_EQ(std::u16string(info.title), u"Program");
    // Two steps mean three programs, at 0, 0.5 and 1.
    EXPECT_EQ(info.stepCount, 2);
    // The flags for an automatable parameter, a list and a program change.
    EXPECT_EQ(info.flags, 1 | 8 | 32768);

    // A pattern no parameter uses, so that any write by the failing calls shows up in the id.
    std::memset(&info, 0x3C, sizeof info);
    EXPECT_EQ(t_->getParameterInfo(ctl_, 5, &info), vst3::kResultFalse);
    EXPECT_EQ(t_->getParameterInfo(ctl_, -1, &info), vst3::kResultFalse);
    EXPECT_EQ(info.id, 0x3C3C3C3Cu);  // untouched on error
}

// The text field has 128 units and one goes to the terminator, which leaves 127 for the title.
TEST_F(Controller, TitlesAreCutToTheHostsTextLimit) {
    vst3::ParameterInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(t_->getParameterInfo(ctl_, 2, &info), vst3::kResultOk);
    EXPECT_EQ(std::u16string(info.title), std::u16string(127, u'T'));
    // The struct is not cleared in between. It still holds 127 units of T, so a title of 126 units
    // without its own terminator would show a leftover.
    ASSERT_EQ(t_->getParameterInfo(ctl_, 3, &info), vst3::kResultOk);
    // The pair would occupy units 127 and 128: it is dropped whole.
    EXPECT_EQ(std::u16string(info.title), std::u16string(126, u'S'));
}

// Out-of-range values are clamped and stored, whereas NaN and infinity are accepted but ignored:
// the host gets kResultOk, the stored value stays and the processor hears nothing.
TEST_F(Controller, SetParamNormalizedClampsIgnoresNonFiniteAndRefusesUnknownIDs) {
    struct Case {
        uint32_t id;
        double value;
        vst3::tresult want;
        double stored;  // the value read back afterwards
        int notices;    // ControllerParameterChanged calls so far
    };
    // The rows share one controller and the notices add up, so their order matters. After -3 is
    // stored as 0 the count stays at 3 for all that follow. Id 99 reads back as 0 because it is
    // unknown, not because 0 was stored.
    const Case cases[] = {
        {1, 0.25, vst3::kResultOk, 0.25, 1},    {1, 1.5, vst3::kResultOk, 1.0, 2},
        {1, -3, vst3::kResultOk, 0.0, 3},       {1, std::nan(""), vst3::kResultOk, 0.0, 3},
        {1, INFINITY, vst3::kResultOk, 0.0, 3}, {99, 0.5, vst3::kResultFalse, 0.0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t_->setParamNormalized(ctl_, c.id, c.value), c.want) << c.id << " " << c.value;
        EXPECT_EQ(t_->getParamNormalized(ctl_, c.id), c.stored) << c.id << " " << c.value;
        EXPECT_EQ(control_->controllerNotices.load(), c.notices) << c.value;
    }
    // Still the notice from the -3 row, as none of the later rows sent one.
    EXPECT_EQ(control_->lastControllerId.load(), 1u);
    EXPECT_EQ(control_->lastControllerValue.load(), 0.0);
}

// Parameter 1 maps 0.25 to 25 and 75 back to 0.75. An unknown id returns its input as it is, even
// 7, which is no normalized value, but reading its current value gives 0.
TEST_F(Controller, ConversionsPassUnknownIDsThrough) {
    EXPECT_EQ(t_->normalizedParamToPlain(ctl_, 1, 0.25), 25);
    EXPECT_EQ(t_->plainParamToNormalized(ctl_, 1, 75), 0.75);
    EXPECT_EQ(t_->normalizedParamToPlain(ctl_, 99, 0.25), 0.25);
    EXPECT_EQ(t_->plainParamToNormalized(ctl_, 99, 7), 7);
    EXPECT_EQ(t_->getParamNormalized(ctl_, 99), 0);
}

TEST_F(Controller, ValueTextsGoBothWays) {
    EXPECT_EQ(text(100, 0.5), u"B");
    // A missing buffer is tolerated for a known id, so the null in the next line is not what makes
    // that call fail.
    EXPECT_EQ(t_->getParamStringByValue(ctl_, 100, 0.5, nullptr), vst3::kResultOk);
    EXPECT_EQ(t_->getParamStringByValue(ctl_, 99, 0.5, nullptr), vst3::kResultFalse);

    vst3::String128 s = u"C";
    // -1 lies outside the normalized range, so it reveals whether the call wrote the cell.
    double v = -1;
    EXPECT_EQ(t_->getParamValueByString(ctl_, 100, s, &v), vst3::kResultOk);
    EXPECT_EQ(v, 1.0);
    // An empty text fails for a parameter without a parser and leaves the cell.
    vst3::String128 empty = u"";
    v = -1;
    EXPECT_EQ(t_->getParamValueByString(ctl_, 0, empty, &v), vst3::kResultFalse);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(t_->getParamValueByString(ctl_, 99, s, &v), vst3::kResultFalse);
    EXPECT_EQ(t_->getParamValueByString(ctl_, 100, nullptr, &v), vst3::kResultFalse);
    EXPECT_EQ(t_->getParamValueByString(ctl_, 100, s, nullptr), vst3::kResultFalse);
}

// The program parameter goes its own way: the value picks a program, 1.0 with two steps being
// index 2, and no ordinary parameter notice is sent.
TEST_F(Controller, ProgramParameterSelectsAProgram) {
    EXPECT_EQ(t_->setParamNormalized(ctl_, 100, 1.0), vst3::kResultOk);
    EXPECT_EQ(control_->appliedProgram.load(), 2);
    EXPECT_EQ(t_->getParamNormalized(ctl_, 100), 1.0);
    EXPECT_EQ(control_->controllerNotices.load(), 0);
    // Set to a value no program has, so a second application would be seen. Choosing the current
    // program again succeeds without applying it.
    control_->appliedProgram = -1;
    EXPECT_EQ(t_->setParamNormalized(ctl_, 100, 1.0), vst3::kResultOk);
    EXPECT_EQ(control_->appliedProgram.load(), -1);  // already current
    // Unlike an ordinary parameter, which ignores NaN and reports success, this one refuses it.
    EXPECT_EQ(t_->setParamNormalized(ctl_, 100, std::nan("")), vst3::kResultFalse);
}

// Each record is the call's name and four numbers, with a floating-point argument in the last
// place. Reading a value records the result, 0.75, so that call can only be traced once its answer
// is known. Texts are not recorded: getParamValueByString shows just the id.
TEST_F(Controller, CallsAreTracedWithTheirValues) {
    control_->clearObserved();
    t_->getParameterCount(ctl_);
    vst3::ParameterInfo info{};
    t_->getParameterInfo(ctl_, 1, &info);
    vst3::String128 s{};
    t_->getParamStringByValue(ctl_, 1, 0.5, s);
    double v = 0;
    t_->getParamValueByString(ctl_, 1, s, &v);
    t_->normalizedParamToPlain(ctl_, 1, 0.25);
    t_->plainParamToNormalized(ctl_, 1, 30);
    t_->setParamNormalized(ctl_, 1, 0.75);
    t_->getParamNormalized(ctl_, 1);
    EXPECT_EQ(control_->observed(), (std::vector<std::string>{
                                        "IEditController.getParameterCount 0 0 0 0",
                                        "IEditController.getParameterInfo 1 0 0 0",
                                        "IEditController.getParamStringByValue 1 0 0 0.5",
                                        "IEditController.getParamValueByString 1 0 0 0",
                                        "IEditController.normalizedParamToPlain 1 0 0 0.25",
                                        "IEditController.plainParamToNormalized 1 0 0 30",
                                        "IEditController.setParamNormalized 1 0 0 0.75",
                                        "IEditController.getParamNormalized 1 0 0 0.75",
                                    }));
}

}  // namespace
}  // namespace testhost
