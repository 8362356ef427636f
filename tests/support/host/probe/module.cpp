// The probe plug-in module: registers the probe product at load and exports
// its Control beside the three entry points.
#include <mutex>

#include "module/startup.hpp"
#include "processors.hpp"

namespace module {

namespace {
std::once_flag registered;
}  // namespace

void waitForStartup() noexcept {
    std::call_once(registered, [] { probe::Product().MustRegister(); });
}

namespace {
const bool startedUp = (waitForStartup(), true);
}  // namespace

}  // namespace module

extern "C" __attribute__((visibility("default"))) probe::Control* MorvaneProbeControl() {
    return &probe::TheControl();
}
