// Shared pieces of the CLAP tests: the built module, the two class IDs, and
// a created, initialised instance on a fresh host.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tools/host/clap/host.hpp"
#include "tools/host/clap/module.hpp"
#include "tools/host/clap/plugin.hpp"

namespace claptest {

inline constexpr const char* kBlockId = "com.ostrel.morvane";
inline constexpr const char* kRetainedId = "com.ostrel.morvane.retained";
inline constexpr clap::Id kCount = 0;
inline constexpr clap::Id kTransition = 1;

inline std::string BuildDir() {
    const char* dir = std::getenv("MORVANE_BUILD_DIR");
    return dir != nullptr ? dir : ".";
}

inline std::string ClapPath() {
    return claphost::BuiltModulePath(BuildDir());
}

inline std::string Vst3BundlePath() {
    return BuildDir() + "/Morvane.vst3";
}

// The module, opened once per test binary.
inline claphost::Module& SharedModule() {
    static claphost::Module* m = [] {
        auto* module = new claphost::Module;
        if (common::Error err = module->Open(ClapPath())) ADD_FAILURE() << err.message();
        return module;
    }();
    return *m;
}

// A host and an initialised instance of one class.
struct Session {
    explicit Session(const std::string& id, bool threadCheck = true) : host(threadCheck) {
        if (common::Error err = plugin.Create(SharedModule(), id, host)) {
            ADD_FAILURE() << err.message();
        }
    }
    claphost::Host host;
    claphost::Plugin plugin;
};

}  // namespace claptest
