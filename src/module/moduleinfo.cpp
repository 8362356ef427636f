// Prints the moduleinfo.json of a built plug-in module: loads it as a host
// does (through the VST3 host library) for the factory and class IDs, and
// takes each class's version and sub-categories from the product's own class
// descriptions.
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

// "Fx|Distortion" as ["Fx", "Distortion"].
std::string jsonList(const std::string& categories) {
    std::string out = "[";
    size_t start = 0;
    while (start <= categories.size()) {
        size_t end = categories.find('|', start);
        if (end == std::string::npos) end = categories.size();
        if (out.size() > 1) out += ", ";
        out += jsonText(categories.substr(start, end - start).c_str());
        start = end + 1;
    }
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODULE.so VERSION\n", argv[0]);
        return 2;
    }
    const plugin::Product product = morvane::Product();
    vst3host::Module module;
    if (common::Error err = module.Open(argv[1])) {
        std::fprintf(stderr, "moduleinfo: %s\n", err.message().c_str());
        return 1;
    }
    vst3::IPluginFactory* f = module.factory();
    vst3::PFactoryInfo fi{};
    f->lpVtbl->getFactoryInfo(f, &fi);
    std::string out = "{\n";
    out += common::Sprintf("  \"Name\": %s,\n  \"Version\": %s,\n", jsonText(product.Name.c_str()),
                           jsonText(argv[2]));
    out += "  \"Factory Info\": {\n";
    out += common::Sprintf("    \"Vendor\": %s,\n    \"URL\": %s,\n    \"E-Mail\": %s,\n",
                           jsonText(fi.vendor), jsonText(fi.url), jsonText(fi.email));
    out += common::Sprintf(
        "    \"Flags\": {\n      \"Unicode\": %s,\n      \"Classes Discardable\": false,\n"
        "      \"Component Non Discardable\": false\n    }\n  },\n",
        (fi.flags & vst3::kFactoryUnicode) != 0 ? "true" : "false");
    out += "  \"Classes\": [\n";
    const int32_t n = f->lpVtbl->countClasses(f);
    for (int32_t i = 0; i < n; ++i) {
        vst3::PClassInfo ci{};
        if (f->lpVtbl->getClassInfo(f, i, &ci) != vst3::kResultOk) continue;
        framework::info::Info info;
        if (static_cast<size_t>(i) < product.Classes.size()) info = product.Classes[i]->GetInfo();
        char cid[33];
        vst3::FormatUid(ci.cid, cid);
        out += common::Sprintf(
            "    {\n      \"CID\": \"%s\",\n      \"Category\": %s,\n      \"Name\": %s,\n"
            "      \"Vendor\": %s,\n      \"Version\": %s,\n"
            "      \"Sub Categories\": %s,\n"
            "      \"Cardinality\": %d\n    }%s\n",
            cid, jsonText(ci.category), jsonText(ci.name), jsonText(info.Vendor.c_str()),
            jsonText(info.Version.c_str()), jsonList(info.Category), ci.cardinality,
            i + 1 < n ? "," : "");
    }
    out += "  ]\n}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
