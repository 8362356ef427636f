// Prints the moduleinfo.json of a built plug-in module: loads it as a host
// does and writes down what its factory reports (the factory information and
// each class's IPluginFactory2 record), so the file says what the factory says.
#include <cstdio>
#include <string>

#include "common/format.hpp"
#include "morvane/product.hpp"
#include "tools/host/vst3/module.hpp"
#include "vst3/factory.hpp"

namespace {

std::string jsonText(const char* s) {
    std::string out = "\"";
    for (const char* p = s; *p != 0; ++p) {
        // Without the unsigned type, a UTF-8 byte such as 0xC3 could be negative, pass the test
        // for control characters below and be escaped; as it is, such bytes are copied unchanged.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += common::Sprintf("\\u%04x", static_cast<unsigned>(c));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// "Fx|Distortion" as ["Fx", "Distortion"]; an empty text as [].
std::string jsonList(const std::string& categories) {
    std::string out = "[";
    if (categories.empty()) return "[]";
    size_t start = 0;
    // The <= lets a trailing separator yield a last empty item: "Fx|" gives ["Fx", ""]. For
    // "Fx|Distortion" start goes 0, 3, 14 and the loop ends, as 14 is past the size of 13.
    while (start <= categories.size()) {
        size_t end = categories.find('|', start);
        // Besides closing the last item, this keeps npos out of end + 1, which would wrap to 0 and
        // restart the loop.
        if (end == std::string::npos) end = categories.size();
        if (out.size() > 1) out += ", ";
        out += jsonText(categories.substr(start, end - start).c_str());
        start = end + 1;
    }
    return out + "]";
}

// Factory flags besides kFactoryUnicode.
constexpr int32_t kClassesDiscardable = 1;
constexpr int32_t kComponentNonDiscardable = 8;

const char* flag(int32_t flags, int32_t bit) {
    return (flags & bit) != 0 ? "true" : "false";
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2; the failures below exit with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODULE.so VERSION\n", argv[0]);
        return 2;
    }
    // Only the top-level name comes from the product linked into this tool; the top-level version
    // is the second argument.
    const framework::product::Product product = morvane::Product();
    // Loaded as a host loads it; the module closes when `module` goes.
    vst3host::Module module;
    if (common::Error err = module.Open(argv[1])) {
        std::fprintf(stderr, "moduleinfo: %s\n", err.message().c_str());
        return 1;
    }
    vst3::IPluginFactory* f = module.factory();
    // Every class entry is what the factory's IPluginFactory2 reports, which
    // hosts compare with this file.
    void* obj = nullptr;
    // A successful query adds a reference, which the release after the loop gives back.
    if (f->lpVtbl->queryInterface(f, vst3::kIPluginFactory2Iid.data(), &obj) != vst3::kResultOk) {
        std::fprintf(stderr, "moduleinfo: the factory does not answer IPluginFactory2\n");
        return 1;
    }
    auto* f2 = static_cast<vst3::IPluginFactory2*>(obj);
    // Zeroed first, so text fields the factory leaves alone print as empty strings.
    vst3::PFactoryInfo fi{};
    f->lpVtbl->getFactoryInfo(f, &fi);
    // The text is gathered in memory and printed at the very end, so a failure leaves standard
    // output empty rather than holding half a file.
    std::string out = "{\n";
    out += common::Sprintf("  \"Name\": %s,\n  \"Version\": %s,\n", jsonText(product.Name.c_str()),
                           jsonText(argv[2]));
    out += "  \"Factory Info\": {\n";
    out += common::Sprintf("    \"Vendor\": %s,\n    \"URL\": %s,\n    \"E-Mail\": %s,\n",
                           jsonText(fi.vendor), jsonText(fi.url), jsonText(fi.email));
    out += common::Sprintf(
        "    \"Flags\": {\n      \"Unicode\": %s,\n      \"Classes Discardable\": %s,\n"
        "      \"Component Non Discardable\": %s\n    }\n  },\n",
        flag(fi.flags, vst3::kFactoryUnicode), flag(fi.flags, kClassesDiscardable),
        flag(fi.flags, kComponentNonDiscardable));
    out += "  \"Classes\": [\n";
    const int32_t n = f->lpVtbl->countClasses(f);
    int status = 0;
    for (int32_t i = 0; i < n; ++i) {
        vst3::PClassInfo2 ci{};
        if (f2->lpVtbl->getClassInfo2(f2, i, &ci) != vst3::kResultOk) {
            std::fprintf(stderr, "moduleinfo: no class information for class %d\n", i);
            status = 1;
            // Leaves the loop instead of returning, so that f2 is still released.
            break;
        }
        // Room for the 16-byte ID as 32 hex digits and the terminating zero.
        char cid[33];
        vst3::FormatUid(ci.cid, cid);
        // JSON allows no comma after the last element: with three classes, entries 0 and 1 get one
        // and entry 2 does not.
        out += common::Sprintf(
            "    {\n      \"CID\": \"%s\",\n      \"Category\": %s,\n      \"Name\": %s,\n"
            "      \"Vendor\": %s,\n      \"Version\": %s,\n      \"SDK Version\": %s,\n"
            "      \"Sub Categories\": %s,\n      \"Class Flags\": %d,\n"
            "      \"Snapshots\": [],\n      \"Cardinality\": %d\n    }%s\n",
            cid, jsonText(ci.category), jsonText(ci.name), jsonText(ci.vendor),
            jsonText(ci.version), jsonText(ci.sdkVersion), jsonList(ci.subCategories),
            static_cast<int>(ci.classFlags), ci.cardinality, i + 1 < n ? "," : "");
    }
    out += "  ]\n}\n";
    // Has to happen while `module` is still open, since the call runs code in the loaded library.
    f2->lpVtbl->release(f2);
    if (status != 0) return status;
    std::fputs(out.c_str(), stdout);
    return 0;
}
