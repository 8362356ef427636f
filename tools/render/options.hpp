// Command line of morvane-render.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.hpp"

namespace render {

struct Setting {
    std::string name, value;  // "Number of Coeffs=8"
};

struct Automation {
    std::string name, value;
    int64_t offset = 0;  // "Transition@48000=0.3"
};

// The plug-in format whose build is loaded, each as its own hosts load it.
enum class Format { vst3, clap, lv2 };

struct Options {
    Format format = Format::vst3;
    std::string bundle;     // empty: the format's default location
    std::string className;  // empty: the first class
    std::vector<Setting> settings;
    std::vector<Automation> automations;
    int32_t blockSize = 512;
    double rate = 48000;  // of the built-in signal
    double seconds = 4;   // of the built-in signal
    bool compensate = false;
    bool list = false;
    bool quiet = false;
    bool realtime = false;  // VST3's process mode; the other formats have none
    std::string input, output;
    std::string snapshot;  // a PNG of the editor instead of a render
    double scale = 1;      // of the snapshot
    bool help = false;
};

common::Result<Options> ParseOptions(int argc, char** argv);
// "vst3", "clap", "lv2".
const char* FormatName(Format f);
extern const char* const kUsage;

}  // namespace render
