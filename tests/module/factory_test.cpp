// The built bundle as a host sees it: exported entries, the factory object,
// class information and the generated moduleinfo.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/info/info.hpp"
#include "host/loader.hpp"
#include "morvane/product.hpp"
#include "vst3/component.hpp"
#include "vst3/factory.hpp"

namespace {

using testhost::Factory;

// One loaded module serves the whole suite, so its state carries over from test to test. Each test
// has to give back the factory references it takes: a leftover would keep the shared object alive
// and upset the exact counts that later tests expect.
class BundleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { module_ = testhost::LoadModule(testhost::BundleModulePath()); }
    static void TearDownTestSuite() { module_.reset(); }

    // A failed load fails each test here, before module_ is dereferenced.
    void SetUp() override { ASSERT_NE(module_, nullptr); }

    static std::unique_ptr<testhost::Module> module_;
};

std::unique_ptr<testhost::Module> BundleTest::module_;

TEST_F(BundleTest, FactoryIsSharedWhileHeldAndRecreatedAfterLastRelease) {
    Factory a{module_->GetFactory()};
    Factory b{module_->GetFactory()};
    ASSERT_NE(a.f, nullptr);
    EXPECT_EQ(a.f, b.f);
    EXPECT_EQ(a.addRef(), 3u);  // two from GetPluginFactory, one here
    // The first release undoes the addRef above and the second gives back a's own reference. The
    // one left belongs to b, whose release brings the count to 0, and from then on neither pointer
    // may be used.
    EXPECT_EQ(a.release(), 2u);
    EXPECT_EQ(a.release(), 1u);
    EXPECT_EQ(b.release(), 0u);
    Factory c{module_->GetFactory()};
    ASSERT_NE(c.f, nullptr);
    // The count shows that the object is new: 2 after one addRef means it started at 1. Comparing
    // addresses would prove nothing, as the allocator may hand out the same memory again.
    EXPECT_EQ(c.addRef(), 2u);  // a fresh object with one reference
    c.release();
    EXPECT_EQ(c.release(), 0u);
}

TEST_F(BundleTest, FactoryMayBeObtainedAndReleasedFromSeveralThreads) {
    std::vector<std::thread> threads;
    // Eight threads with 500 rounds each make 4000 pairs of obtaining and releasing. Depending on
    // timing, a round shares a live object or causes a new one to be made, and the class count
    // must be 2 either way.
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                Factory f{module_->GetFactory()};
                // Inside the lambda a failed ASSERT ends only this thread's work; the other
                // threads go on and are joined as usual.
                ASSERT_NE(f.f, nullptr);
                EXPECT_EQ(f.countClasses(), 2);
                f.release();
            }
        });
    }
    for (auto& th : threads) th.join();
    Factory f{module_->GetFactory()};
    EXPECT_EQ(f.release(), 0u);  // nothing left over: this was a fresh object
}

TEST_F(BundleTest, FactoryAnswersEveryRevisionWithTheSameObject) {
    Factory f{module_->GetFactory()};
    struct Case {
        const char* name;
        vst3::Uid iid;
        vst3::tresult want;
    };
    const Case cases[] = {
        {"FUnknown", vst3::kFUnknownIid, vst3::kResultOk},
        {"IPluginFactory", vst3::kIPluginFactoryIid, vst3::kResultOk},
        {"IPluginFactory2", vst3::kIPluginFactory2Iid, vst3::kResultOk},
        {"IPluginFactory3", vst3::kIPluginFactory3Iid, vst3::kResultOk},
        {"IComponent", vst3::kIComponentIid, vst3::kNoInterface},
    };
    for (const Case& c : cases) {
        // A recognisable non-null value, so that a refused query has to overwrite it with null to
        // pass.
        void* obj = reinterpret_cast<void*>(1);
        EXPECT_EQ(testhost::QueryInterface(f.f, c.iid, &obj), c.want) << c.name;
        if (c.want == vst3::kResultOk) {
            EXPECT_EQ(obj, f.f) << c.name;
            // A successful query adds a reference. Giving it back must leave 1, the reference that
            // f holds.
            EXPECT_EQ(f.release(), 1u) << c.name;
        } else {
            EXPECT_EQ(obj, nullptr) << c.name;
        }
    }
    EXPECT_EQ(f.release(), 0u);
}

// The factory's IPluginFactory3 face (the newest table, which starts with
// the older revisions' slots).
struct Factory3 {
    // Null when the query failed, so a test checks it before use.
    vst3::IPluginFactory3* f = nullptr;

    explicit Factory3(const Factory& base) {
        void* obj = nullptr;
        // A successful query adds a reference to the same factory object, which this wrapper then
        // owns.
        if (testhost::QueryInterface(base.f, vst3::kIPluginFactory3Iid, &obj) == vst3::kResultOk) {
            f = static_cast<vst3::IPluginFactory3*>(obj);
        }
    }
    ~Factory3() {
        // Returns the reference taken in the constructor. The wrapper therefore has to go out of
        // scope before a test expects the base factory's count to reach 0.
        if (f != nullptr) f->lpVtbl->release(f);
    }
};

// Looks at every byte, padding included, where comparing single fields would miss some.
bool allZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

// The text of a fixed field, up to its terminator (or all of it).
template <typename Char, size_t N>
std::basic_string<Char> fieldText(const Char (&field)[N]) {
    // The bound matters for a field filled to its last element: there is no terminator then, and a
    // plain string function would read past the array.
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::basic_string<Char>(field, n);
}

TEST_F(BundleTest, ExtendedClassInfoAddsVersionSubCategoriesAndUnicodeNames) {
    Factory base{module_->GetFactory()};
    {
        // The inner scope ends f's life, and with it the extra reference, before the release at
        // the end of the test expects 0.
        Factory3 f(base);
        ASSERT_NE(f.f, nullptr);
        const auto* t = f.f->lpVtbl;
        const char* names[] = {"Morvane", "Morvane (Retained)"};
        const std::u16string wideNames[] = {u"Morvane", u"Morvane (Retained)"};
        for (int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(names[i]);
            vst3::PClassInfo basic{};
            ASSERT_EQ(base.classInfo(i, &basic), vst3::kResultOk);
            vst3::PClassInfo2 info;
            // Filling the record first shows up any byte that the factory leaves untouched; a
            // record that began as zeros would hide it.
            std::memset(&info, 0xAA, sizeof info);
            ASSERT_EQ(t->getClassInfo2(f.f, i, &info), vst3::kResultOk);
            vst3::PClassInfoW wide;
            std::memset(&wide, 0xAA, sizeof wide);
            ASSERT_EQ(t->getClassInfoUnicode(f.f, i, &wide), vst3::kResultOk);

            // What IPluginFactory reports stays as it was, in both records.
            EXPECT_EQ(std::memcmp(info.cid, basic.cid, 16), 0);
            EXPECT_EQ(std::memcmp(wide.cid, basic.cid, 16), 0);
            EXPECT_EQ(info.cardinality, basic.cardinality);
            EXPECT_EQ(wide.cardinality, basic.cardinality);
            // Whole fields are compared, not just the text, so the bytes after the terminator have
            // to agree as well.
            EXPECT_EQ(std::memcmp(info.category, basic.category, 32), 0);
            EXPECT_EQ(std::memcmp(wide.category, basic.category, 32), 0);
            EXPECT_EQ(std::memcmp(info.name, basic.name, 64), 0);
            EXPECT_EQ(info.classFlags, 0u);
            EXPECT_EQ(wide.classFlags, 0u);

            // Holding both sides as std::string makes the comparison one of contents, not of
            // pointers. The sub-categories are narrow text in the Unicode record too, which is why
            // that record appears in this list.
            const std::pair<std::string, std::string> narrow[] = {
                {fieldText(info.subCategories), "Fx|Distortion"},
                {fieldText(info.vendor), "Ostrel"},
                {fieldText(info.version), "1.0.0"},
                {fieldText(info.sdkVersion), vst3::kVstVersionString},
                {fieldText(wide.subCategories), "Fx|Distortion"},
            };
            for (const auto& [got, want] : narrow) {
                EXPECT_EQ(got, want);
            }
            const std::pair<std::u16string, std::u16string> unicode[] = {
                {fieldText(wide.name), wideNames[i]},
                {fieldText(wide.vendor), u"Ostrel"},
                {fieldText(wide.version), u"1.0.0"},
                {fieldText(wide.sdkVersion), u"VST 3.7.7"},
            };
            for (const auto& [got, want] : unicode) {
                // The equality is taken outside the gtest macro, and the message narrows the
                // expected text character by character, which is enough because the names are
                // plain ASCII.
                EXPECT_TRUE(got == want) << std::string(want.begin(), want.end());
            }
            // No byte of either record keeps the caller's fill.
            const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
            // This works only while no genuine byte of the record equals 0xAA. The class ID bytes
            // count too, so a changed ID could make the check fail without any byte having been
            // left out.
            EXPECT_EQ(std::count(bytes, bytes + sizeof info, 0xAA), 0);
            bytes = reinterpret_cast<const unsigned char*>(&wide);
            EXPECT_EQ(std::count(bytes, bytes + sizeof wide, 0xAA), 0);
        }
        // One past the last class and one before the first. Both have to be refused, and the
        // record must still be cleared, so a caller that ignores the result sees no stale data.
        for (int32_t index : {2, -1}) {
            vst3::PClassInfo2 info;
            std::memset(&info, 0xAA, sizeof info);
            EXPECT_EQ(t->getClassInfo2(f.f, index, &info), vst3::kResultFalse) << index;
            EXPECT_TRUE(allZero(&info, sizeof info)) << index;
            vst3::PClassInfoW wide;
            std::memset(&wide, 0xAA, sizeof wide);
            EXPECT_EQ(t->getClassInfoUnicode(f.f, index, &wide), vst3::kResultFalse) << index;
            EXPECT_TRUE(allZero(&wide, sizeof wide)) << index;
        }
        EXPECT_EQ(t->getClassInfo2(f.f, 0, nullptr), vst3::kInvalidArgument);
        EXPECT_EQ(t->getClassInfoUnicode(f.f, 0, nullptr), vst3::kInvalidArgument);
        // The host context is accepted whatever it is; the factory keeps no reference.
        int context = 0;
        // The context is the address of a plain int with no function table behind it, so the
        // factory must not call through it, not even to count a reference.
        EXPECT_EQ(t->setHostContext(f.f, &context), vst3::kResultOk);
        EXPECT_EQ(t->setHostContext(f.f, nullptr), vst3::kResultOk);
    }
    EXPECT_EQ(base.release(), 0u);
}

TEST_F(BundleTest, FactoryInfoNamesTheVendorWithUnicodeFlag) {
    Factory f{module_->GetFactory()};
    vst3::PFactoryInfo info;
    std::memset(&info, 0xAA, sizeof info);
    // Called through the function table, since the test needs the raw result code as well as the
    // record.
    EXPECT_EQ(f.f->lpVtbl->getFactoryInfo(f.f, &info), vst3::kResultOk);
    EXPECT_STREQ(info.vendor, "Ostrel");
    EXPECT_STREQ(info.url, "https://www.ostrel.com");
    EXPECT_STREQ(info.email, "");
    // 16 is the VST3 flag that announces Unicode class information.
    EXPECT_EQ(info.flags, 16);
    // Every byte after the text is zero.
    for (size_t i = std::strlen(info.vendor); i < sizeof info.vendor; ++i) {
        EXPECT_EQ(info.vendor[i], 0) << i;
    }
    // A null record is answered with kResultOk here, unlike the class information calls, which
    // return kInvalidArgument.
    EXPECT_EQ(f.f->lpVtbl->getFactoryInfo(f.f, nullptr), vst3::kResultOk);
    f.release();
}

TEST_F(BundleTest, ClassInfoReportsBothVariantsAndZeroesOutOfRange) {
    Factory f{module_->GetFactory()};
    ASSERT_EQ(f.countClasses(), 2);
    struct Case {
        int32_t index;
        vst3::tresult want;
        const char* name;
        const char* id;
    };
    // The order is part of the expectation: index 0 is the published class and index 1 the
    // retained one. A null name marks the indices that have to be refused.
    const Case cases[] = {
        {0, vst3::kResultOk, "Morvane", morvane::publishedID},
        {1, vst3::kResultOk, "Morvane (Retained)", morvane::retainedID},
        {2, vst3::kResultFalse, nullptr, nullptr},
        {-1, vst3::kResultFalse, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        vst3::PClassInfo info;
        std::memset(&info, 0xAA, sizeof info);
        ASSERT_EQ(f.classInfo(c.index, &info), c.want) << c.index;
        if (c.name == nullptr) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
            // ASSERT stops at the first byte that is not zero; otherwise one uncleared record
            // would report a failure for each of its bytes.
            for (size_t i = 0; i < sizeof info; ++i) ASSERT_EQ(bytes[i], 0) << c.index << " " << i;
            continue;
        }
        EXPECT_STREQ(info.name, c.name);
        // The largest 32-bit signed value, which VST3 uses to say that any number of instances may
        // be made.
        EXPECT_EQ(info.cardinality, 2147483647);
        // The text has 18 characters, and comparing 32 bytes covers the zeros that fill the rest
        // of the field.
        EXPECT_EQ(std::memcmp(info.category, "Audio Module Class\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32),
                  0);
        framework::info::Info desc;
        desc.ID = c.id;
        // The expected class ID is computed from the product's ID string, not written out. Hosts
        // find a plug-in again by its class ID, so a change to either the string or the derivation
        // would make it a different plug-in to them.
        const framework::info::ClassID want = desc.generateDeterministicUID();
        EXPECT_EQ(std::memcmp(info.cid, want.data(), 16), 0) << c.name;
    }
    EXPECT_EQ(f.classInfo(0, nullptr), vst3::kInvalidArgument);
    f.release();
}

TEST_F(BundleTest, CreateInstanceRefusesBadArgumentsAndUnknownClasses) {
    Factory f{module_->GetFactory()};
    vst3::PClassInfo info{};
    ASSERT_EQ(f.classInfo(0, &info), vst3::kResultOk);
    const vst3::Uid iid = vst3::kIComponentIid;

    // With no place to store a result, the error code is all that can be checked.
    EXPECT_EQ(f.f->lpVtbl->createInstance(f.f, info.cid, iid.data(), nullptr),
              vst3::kInvalidArgument);
    void* obj = reinterpret_cast<void*>(1);
    // Each refusal must also reset the output to null, so obj gets its non-null mark again before
    // every call.
    EXPECT_EQ(f.f->lpVtbl->createInstance(f.f, nullptr, iid.data(), &obj), vst3::kInvalidArgument);
    EXPECT_EQ(obj, nullptr);
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(f.f->lpVtbl->createInstance(f.f, info.cid, nullptr, &obj), vst3::kInvalidArgument);
    EXPECT_EQ(obj, nullptr);

    for (int byte = 0; byte < 16; ++byte) {
        char cid[16];
        std::memcpy(cid, info.cid, 16);
        // Flips the lowest bit of one byte at a time. Each of the 16 IDs differs from a real one
        // in a single position, so a comparison that skipped any byte would accept one of them.
        cid[byte] ^= 0x01;
        obj = reinterpret_cast<void*>(1);
        EXPECT_EQ(f.create(cid, iid, &obj), vst3::kNoInterface) << "byte " << byte;
        EXPECT_EQ(obj, nullptr);
    }
    obj = reinterpret_cast<void*>(1);
    // Here the class exists but the interface does not belong to it: a component must not answer
    // to the factory's interface.
    EXPECT_EQ(f.create(info.cid, vst3::kIPluginFactoryIid, &obj), vst3::kNoInterface);
    EXPECT_EQ(obj, nullptr);
    f.release();
}

TEST_F(BundleTest, ModuleEntryAndExitChangeNothing) {
    Factory f{module_->GetFactory()};
    // Entry and exit are called while a factory is held. The object must go on working after the
    // exit, and the final release must reach 0, so neither call may take or drop a reference.
    EXPECT_TRUE(module_->Entry());
    EXPECT_EQ(f.countClasses(), 2);
    EXPECT_TRUE(module_->Exit());
    EXPECT_EQ(f.countClasses(), 2);
    EXPECT_EQ(f.release(), 0u);
}

TEST_F(BundleTest, ModuleInfoClassIDsEqualTheFactorys) {
    std::ifstream in(testhost::BuildDir() + "/Morvane.vst3/Contents/Resources/moduleinfo.json");
    ASSERT_TRUE(in) << "moduleinfo.json missing";
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // These are plain text searches, so they depend on the generator's exact spacing and would
    // fail on the same JSON laid out differently.
    EXPECT_NE(json.find("\"Vendor\": \"Ostrel\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Sub Categories\": [\"Fx\", \"Distortion\"]"), std::string::npos);
    EXPECT_NE(json.find("\"Cardinality\": 2147483647"), std::string::npos);

    std::vector<std::string> cids;
    // 32 upper-case hex digits stand for the 16 bytes of a class ID; lower-case digits would not
    // match.
    const std::regex cidRe("\"CID\": \"([0-9A-F]{32})\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), cidRe);
         it != std::sregex_iterator(); ++it) {
        // Entry 1 of the match is the bracketed group: the digits without the key and quotes.
        cids.push_back((*it)[1]);
    }
    Factory f{module_->GetFactory()};
    // The sizes must agree before the loop below uses the factory's index on cids.
    ASSERT_EQ(cids.size(), static_cast<size_t>(f.countClasses()));
    for (int32_t i = 0; i < f.countClasses(); ++i) {
        vst3::PClassInfo info{};
        ASSERT_EQ(f.classInfo(i, &info), vst3::kResultOk);
        // Room for 32 digits and the terminator.
        char hex[33];
        vst3::FormatUid(info.cid, hex);
        // Compared index by index, so the file has to list the classes in the factory's order too.
        EXPECT_EQ(cids[i], hex) << info.name;
        EXPECT_NE(json.find(std::string("\"Name\": \"") + info.name + "\""), std::string::npos);
    }
    f.release();
}

TEST(BundleExports, OnlyTheThreeEntryPointsAreExported) {
    // Lists the dynamic symbols that the binary defines itself and leaves out those it imports.
    // The quotes keep a path with spaces in one piece.
    const std::string cmd = "nm -D --defined-only '" + testhost::BundleModulePath() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> symbols;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::istringstream fields(line);
        std::string addr, type, name;
        // A defined symbol is printed as address, type and name. Lines with fewer than three
        // fields are ignored.
        if (fields >> addr >> type >> name) symbols.insert(name);
    }
    // pclose returns the command's exit status, so a failing nm is reported as such and not as a
    // set of missing symbols.
    ASSERT_EQ(pclose(p), 0);
    // Comparing whole sets catches an additional export as well as a missing one.
    EXPECT_EQ(symbols, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

}  // namespace
