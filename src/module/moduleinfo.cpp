// Prints the moduleinfo.json of a built plug-in module: loads it as a host
// does and reports its factory and classes.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "common/format.hpp"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MODULE.so NAME VERSION\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "moduleinfo: %s\n", dlerror());
        return 1;
    }
    using GetFactory = vst3::IPluginFactory* (*)();
    auto get = reinterpret_cast<GetFactory>(dlsym(lib, "GetPluginFactory"));
    vst3::IPluginFactory* f = get != nullptr ? get() : nullptr;
    if (f == nullptr) {
        std::fprintf(stderr, "moduleinfo: no plug-in factory\n");
        return 1;
    }
    vst3::PFactoryInfo fi{};
    f->lpVtbl->getFactoryInfo(f, &fi);
    std::string out = "{\n";
    out += common::Sprintf("  \"Name\": %s,\n  \"Version\": %s,\n", jsonText(argv[2]),
                           jsonText(argv[3]));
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
        char cid[33];
        vst3::FormatUid(ci.cid, cid);
        out += common::Sprintf(
            "    {\n      \"CID\": \"%s\",\n      \"Category\": %s,\n      \"Name\": %s,\n"
            "      \"Vendor\": %s,\n      \"Version\": %s,\n"
            "      \"Sub Categories\": [\"Fx\", \"Distortion\"],\n"
            "      \"Cardinality\": %d\n    }%s\n",
            cid, jsonText(ci.category), jsonText(ci.name), jsonText(fi.vendor),
            jsonText(argv[3]), ci.cardinality, i + 1 < n ? "," : "");
    }
    out += "  ]\n}\n";
    std::fputs(out.c_str(), stdout);
    f->lpVtbl->release(f);
    return 0;
}
