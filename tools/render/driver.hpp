// One plug-in format as the renderer drives it: a build loaded as a host of
// that format loads it, one instance at a time, its parameters, values set
// before processing, blocks with their changes, and the latency. The render
// loop (session.hpp) is the same for every format.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "tools/render/options.hpp"

namespace render {

struct ClassInfo {
    std::string name;
    std::string id;  // the format's own ID (CLAP plug-in ID, LV2 URI); empty for VST3
};

struct ParamInfo {
    std::string name;
    std::string defaultText;
    std::string units;
};

// A value at a sample offset, in the form the format carries it (VST3
// normalised, CLAP plain, LV2 the port's plain value); `param` indexes
// Driver::Params().
struct Change {
    int64_t offset = 0;
    size_t param = 0;
    double value = 0;
};

class Driver {
  public:
    virtual ~Driver() = default;

    // Opens the build at `path` and reads its classes.
    virtual common::Error Load(const std::string& path) = 0;
    virtual const std::vector<ClassInfo>& Classes() const = 0;
    // Makes an instance of Classes()[cls] for `rate`, replacing any earlier one.
    virtual common::Error Create(size_t cls, double rate) = 0;
    virtual const std::vector<ParamInfo>& Params() const = 0;
    // A value typed as in a host, as the format's value for `param`.
    virtual common::Result<double> Parse(size_t param, const std::string& text) const = 0;
    // Before Start, as a host sets a value outside processing.
    virtual void Set(size_t param, double value) = 0;
    virtual common::Error Start(int32_t maxBlock, bool realtime) = 0;
    // What the instance reports now (LV2 reports it from its first run on).
    virtual uint32_t Latency() const = 0;
    // One stereo block; `changes` in offset order, offsets within the block.
    virtual common::Error Process(float* const in[2], float* const out[2], int32_t frames,
                                  std::span<const Change> changes, int64_t position) = 0;
    virtual void Stop() = 0;
};

std::unique_ptr<Driver> NewVst3Driver();
std::unique_ptr<Driver> NewClapDriver();
std::unique_ptr<Driver> NewLv2Driver();
std::unique_ptr<Driver> NewDriver(Format format);

// The format's build beside this program's build tree (build/Morvane.vst3,
// .clap, .lv2), else its per-user install (~/.vst3, ~/.clap, ~/.lv2).
std::string DefaultBuild(Format format);

}  // namespace render
