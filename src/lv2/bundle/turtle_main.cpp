// Writes the bundle's Turtle: morvane_lv2_ttl OUTDIR [--ui].
#include <cstdio>
#include <cstring>
#include <string>

#include "lv2/turtle.hpp"

namespace {

// fclose comes first in the return so that the file is closed even after a short write. Its result
// counts as well, because buffered bytes may only reach the disk, and fail, at that point.
bool write(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--ui") != 0)) {
        std::fprintf(stderr, "usage: %s OUTDIR [--ui]\n", argv[0]);
        return 2;
    }
    auto classes = lv2::Classes();
    if (classes.err) {
        std::fprintf(stderr, "%s\n", classes.err.message().c_str());
        return 1;
    }
    const lv2::Maker maker = lv2::ProductMaker();
    lv2::Bundle b;
    b.Classes = std::move(classes.value);
    // The check at the top has already proved that a third argument is "--ui", so the count alone
    // decides.
    b.WithUI = argc == 3;
    b.ProjectName = maker.Product;
    b.Vendor = maker.Vendor;
    b.Homepage = maker.URL;
    const std::string dir = argv[1];
    // The directory must already exist. A failed manifest skips the description.
    if (!write(dir + "/manifest.ttl", lv2::Manifest(b)) ||
        !write(dir + "/" + lv2::descriptionName, lv2::Description(b))) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
