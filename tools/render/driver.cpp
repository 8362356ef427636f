/*
 * Picks the driver for a format and finds the default plug-in build, first relative to the running
 * executable and then under the home folder.
 */
#include "tools/render/driver.hpp"

#include <unistd.h>

#include <cstdlib>

namespace render {

std::unique_ptr<Driver> NewDriver(Format format) {
    switch (format) {
        case Format::clap:
            return NewClapDriver();
        case Format::lv2:
            return NewLv2Driver();
        case Format::vst3:
            // Leaves the switch for the return below it, so every path returns a driver.
            break;
    }
    return NewVst3Driver();
}

std::string DefaultBuild(Format format) {
    const std::string name = std::string("Morvane.") + FormatName(format);
    char exe[4096];
    // readlink writes no terminator, hence the byte held back for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string dir(exe);
        // For example, /b/build/tools/render/morvane-render leads to /b/build/tools/render/../../,
        // which is /b/build.
        dir.resize(dir.find_last_of('/'));
        // The program is build/tools/render/morvane-render.
        const std::string built = dir + "/../../" + name;
        if (access(built.c_str(), R_OK) == 0) return built;
    }
    const char* home = std::getenv("HOME");
    // Returned without checking that it exists.
    return std::string(home != nullptr ? home : "") + "/." + FormatName(format) + "/" + name;
}

}  // namespace render
