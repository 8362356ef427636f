/*
 * Builds module paths from the build folder and opens modules, turning a load error into a test
 * failure.
 */
#include "loader.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testhost {

std::string BuildDir() {
    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

std::string BundleModulePath() {
    return BuildDir() + "/Morvane.vst3/Contents/x86_64-linux/Morvane.so";
}

std::string TestModulePath(const std::string& name) {
    return BuildDir() + "/tests/modules/" + name + ".so";
}

std::unique_ptr<Module> LoadModule(const std::string& path) {
    auto [module, err] = Module::Open(path);
    if (err) ADD_FAILURE() << "dlopen " << err.message();
    // A structured binding is not moved implicitly on return, and a unique_ptr cannot be copied,
    // so the move is spelled out.
    return std::move(module);
}

}  // namespace testhost
