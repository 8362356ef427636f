// The tests' hold on built modules: where the build put them, and loading
// that fails the calling test instead of returning an error.
#pragma once

#include <memory>
#include <string>

#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"
#include "tools/host/vst3/unknown.hpp"

namespace testhost {

using vst3host::AddRef;
using vst3host::Factory;
using vst3host::QueryInterface;
using vst3host::Release;
using vst3host::SetBusArrangements;
using Module = vst3host::Library;

// The build folder (MORVANE_BUILD_DIR, else the current folder).
std::string BuildDir();
// The bundle's module under the build folder.
std::string BundleModulePath();
// A test module built beside the tests (e.g. "MorvaneProbe").
std::string TestModulePath(const std::string& name);

// Fails the calling test (ADD_FAILURE) and returns null when loading fails.
std::unique_ptr<Module> LoadModule(const std::string& path);

}  // namespace testhost
