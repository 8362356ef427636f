// Class registration and the factory texts, in-process: registration errors,
// the fixed-field copy rule and one successful publication.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/effect/processor.hpp"
#include "framework/product/factory.hpp"
#include "framework/product/product.hpp"

namespace {

// Plugin with a chosen ID and fixed other texts. It creates no processor, yet the product "Good"
// below registers with it, so registering does not depend on one.
class namedPlugin : public framework::info::Plugin {
  public:
    explicit namedPlugin(std::string id) : id_(std::move(id)) {}
    framework::info::Info GetInfo() const override { return {id_, "Named", "1", "V", "Fx"}; }
    std::unique_ptr<framework::effect::Processor> CreateProcessor() const override {
        return nullptr;
    }

  private:
    std::string id_;
};

framework::product::PluginPtr named(std::string id) {
    return std::make_shared<namedPlugin>(std::move(id));
}

// Messages give the zero-based position of the failing class after the product's name. The class
// list is shared by the whole process and only one test below publishes to it, so the check for
// null needs this test to run before that one, as GoogleTest does by default within a suite.
TEST(Registration, FailuresNameTheClassAndPublishNothing) {
    struct Case {
        const char* name;
        std::vector<framework::product::PluginPtr> classes;
        const char* want;
    };
    const Case cases[] = {
        {"duplicate",
         {named("a.b"), named("a.b")},
         "Morvane: register class 1: duplicate class ID for \"a.b\""},
        {"empty ID", {named("")}, "Morvane: register class 0: plugin ID cannot be empty"},
        {"missing plugin", {named("x.y"), nullptr}, "Morvane: register class 1: plugin is nil"},
        {"escaped ID",
         {named("q\"1"), named("q\"1")},
         "Morvane: register class 1: duplicate class ID for \"q\\\"1\""},
    };
    for (const Case& c : cases) {
        // Empty factory information leaves the current one alone, so these failures do not disturb
        // the default vendor that the next test expects.
        framework::product::Product p{"Morvane", {}, c.classes};
        EXPECT_EQ(p.Register().message(), c.want) << c.name;
        EXPECT_EQ(framework::product::FactoryClasses(), nullptr) << c.name;
    }
    // An empty list is an error when passed directly, while a product without classes registers
    // with success, as the next test shows.
    EXPECT_EQ(framework::product::RegisterClasses({}).message(),
              "register classes: at least one plugin is required");
    // The underlying error must still be found beneath the added position and product name.
    const common::Error err = framework::product::Product{"P", {}, {named("")}}.Register();
    EXPECT_TRUE(err.Is(framework::info::ErrEmptyID));
}

TEST(Registration, ProductReplacesFactoryInfoBeforeValidatingAndPublishesOnce) {
    // Default texts until a product replaces them.
    EXPECT_EQ(framework::product::GlobalFactoryInfo().Vendor, "Tarnel");
    // An empty class list changes nothing at all.
    EXPECT_TRUE((framework::product::Product{"Empty", {"X", "", ""}, {}}.Register().ok()));
    EXPECT_EQ(framework::product::GlobalFactoryInfo().Vendor, "Tarnel");
    // The information is replaced as a whole even when the classes then fail.
    EXPECT_FALSE(
        (framework::product::Product{"Bad", {"Bad Vendor", "", ""}, {nullptr}}.Register().ok()));
    EXPECT_EQ(framework::product::GlobalFactoryInfo().Vendor, "Bad Vendor");
    EXPECT_EQ(framework::product::GlobalFactoryInfo().Email, "");

    ASSERT_TRUE(
        (framework::product::Product{"Good", {}, {named("one"), named("two")}}.Register().ok()));
    EXPECT_EQ(framework::product::GlobalFactoryInfo().Vendor, "Bad Vendor");  // empty info keeps it
    const framework::product::factoryClassList* classes = framework::product::FactoryClasses();
    ASSERT_NE(classes, nullptr);
    ASSERT_EQ(classes->size(), 2u);
    EXPECT_EQ((*classes)[0].name, "Named");
    // Only the ID is filled in here, while the registered class also has its other texts. Equal
    // results show that the class ID does not depend on them.
    framework::info::Info one{"one", "", "", "", ""};
    EXPECT_EQ((*classes)[0].cid, one.generateDeterministicUID());
}

// A 64-byte field holds 63 bytes of text and a final zero. In the two-byte case the character
// would need bytes 62 and 63, so it is left out whole and 62 bytes remain; the letter after it is
// not moved up.
TEST(FixedText, CopiesWholeCharactersAndZeroesTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::string want;
    };
    const std::string ascii70(70, 'a');
    // 62 ASCII bytes, then a two-byte character at bytes 62 and 63.
    const std::string split = std::string(62, 'b') + "\xC3\xA9" + "c";
    // 63 ASCII bytes then a three-byte character: it starts at the cut.
    const std::string atCut = std::string(63, 'd') + "\xE2\x82\xAC";
    const Case cases[] = {
        {"short", "Morvane", "Morvane"},
        {"exactly 63", std::string(63, 'z'), std::string(63, 'z')},
        {"70 ASCII", ascii70, std::string(63, 'a')},
        {"cut inside a two-byte character", split, std::string(62, 'b')},
        {"character starting at the cut", atCut, std::string(63, 'd')},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        char field[64];
        // The filler makes untouched bytes visible: the text comparison stops at the first zero,
        // so the loop after it checks the rest of the field.
        std::memset(field, 0x55, sizeof field);
        framework::product::copyFixedText(field, sizeof field, c.text);
        EXPECT_EQ(std::string(field), c.want) << c.name;
        for (size_t i = c.want.size(); i < sizeof field; ++i) ASSERT_EQ(field[i], 0) << c.name;
    }
}

}  // namespace
