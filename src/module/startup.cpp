#include "module/startup.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "morvane/product.hpp"

namespace module {

namespace {

std::once_flag registered;

// A failed registration leaves a library that cannot serve a host: stop.
void registerProduct() noexcept {
    try {
        morvane::Product().MustRegister();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnel: %s\n", e.what());
        std::abort();
    }
}

// Runs during the library's static initialisation.
const bool startedUp = (waitForStartup(), true);

}  // namespace

void waitForStartup() noexcept {
    std::call_once(registered, registerProduct);
}

}  // namespace module
