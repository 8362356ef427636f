// morvane-render: offline rendering through a build of the plug-in, in the
// format the command line names.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/format.hpp"
#include "tools/render/driver.hpp"
#include "tools/render/options.hpp"
#include "tools/render/session.hpp"
#include "tools/render/signal.hpp"
#include "tools/render/snapshot.hpp"
#include "tools/render/wav.hpp"

namespace render {
namespace {

double dbfs(double v) {
    return v > 0 ? 20 * std::log10(v) : -INFINITY;
}

// Redraws one line on stderr by starting each print with a carriage return, so results on stdout
// stay free of it. Render calls Update through a callback after every block; the class limits how
// often that reaches the terminal.
class Progress {
  public:
    // Descriptor 2 is stderr: when it is redirected to a file or pipe, the bar stays off even if
    // asked for.
    explicit Progress(bool show) : show_(show && isatty(2) != 0) {}
    void Update(size_t done, size_t total) {
        if (!show_) return;
        const auto now = std::chrono::steady_clock::now();
        // At most one redraw per 100 ms, however small the blocks are. The last call, with done
        // equal to total, gets past this test, otherwise the bar could stop short of 100% and the
        // closing newline would be missing.
        if (now - last_ < std::chrono::milliseconds(100) && done < total) return;
        last_ = now;
        const int width = 40;
        const double share = static_cast<double>(done) / static_cast<double>(total);
        // Truncation, not rounding: a share of 0.99 fills 39 of the 40 cells and shows 99%, so a
        // full bar means the work is done.
        const int filled = static_cast<int>(share * width);
        std::fprintf(stderr, "\r[%s%s] %3d%%",
                     std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(),
                     static_cast<int>(100.0 * share));
        if (done >= total) std::fprintf(stderr, "\n");
    }

  private:
    bool show_;
    std::chrono::steady_clock::time_point last_{};
};

// The class by name or by the format's ID.
const ClassInfo* findClass(const Driver& d, const std::string& name) {
    // Needs at least one class, which run checks before calling. The result points into the
    // driver's own class list, and run later turns it back into an index by subtraction.
    if (name.empty()) return &d.Classes().front();
    for (const ClassInfo& c : d.Classes()) {
        if (c.name == name || (!c.id.empty() && c.id == name)) return &c;
    }
    return nullptr;
}

void printClass(std::FILE* f, const ClassInfo& c) {
    std::fprintf(f, "%s%s%s%s\n", c.name.c_str(), c.id.empty() ? "" : " [", c.id.c_str(),
                 c.id.empty() ? "" : "]");
}

// Creates every class in turn on the same driver, because Params describes the class created last.
// A class that cannot be created gets a note in the listing and the loop goes on, so the exit
// status is still 0.
int list(Driver& d, double rate) {
    for (size_t i = 0; i < d.Classes().size(); ++i) {
        printClass(stdout, d.Classes()[i]);
        if (common::Error e = d.Create(i, rate)) {
            std::printf("  (render: %s)\n", e.message().c_str());
            continue;
        }
        for (const ParamInfo& p : d.Params()) {
            std::printf("  %-18s default %s%s%s\n", p.name.c_str(), p.defaultText.c_str(),
                        p.units.empty() ? "" : " ", p.units.c_str());
        }
    }
    return 0;
}

// Texts become the format's values through the plug-in's own parsing (see
// each driver); false after telling the user what is wrong.
bool resolve(const Driver& d, const ClassInfo& cls, const std::string& name,
             const std::string& text, int64_t offset, std::vector<Change>& out) {
    const std::vector<ParamInfo>& params = d.Params();
    // The size of the list stands for "not found". The loop ends at the first exact match, so case
    // and spaces in the name count.
    size_t index = params.size();
    for (size_t i = 0; i < params.size() && index == params.size(); ++i) {
        if (params[i].name == name) index = i;
    }
    if (index == params.size()) {
        std::fprintf(stderr, "render: %s has no parameter %s; it has:\n", cls.name.c_str(),
                     common::Quote(name).c_str());
        for (const ParamInfo& p : params) std::fprintf(stderr, "  %s\n", p.name.c_str());
        return false;
    }
    auto v = d.Parse(index, text);
    if (v.err) {
        std::fprintf(stderr, "render: %s\n", v.err.message().c_str());
        return false;
    }
    // The fields are sample offset, parameter index and parsed value. Nothing is appended on
    // failure, and the caller gives up at the first false.
    out.push_back({offset, index, v.value});
    return true;
}

void printSummary(const Options& opt, const std::string& build, const ClassInfo& cls,
                  const Audio& in, const Rendered& r) {
    const Audio& out = r.audio;
    double peak = 0, sum = 0;
    for (size_t i = 0; i < out.frames(); ++i) {
        for (float v : {out.left[i], out.right[i]}) {
            // The absolute value makes a negative swing count as much as a positive one; the peak
            // is the larger of both channels.
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            sum += static_cast<double>(v) * v;
        }
    }
    // The mean runs over both channels, hence twice the frame count: a left channel held at 1.0
    // with a silent right one gives sqrt(0.5), or -3.01 dBFS. An empty output skips the division
    // and counts as silence.
    const double rms =
        out.frames() > 0 ? std::sqrt(sum / (2.0 * static_cast<double>(out.frames()))) : 0;
    // Length of the input, not of the output, so extra frames rendered for latency don't raise the
    // speed figure: 60 s of input rendered in 2 s prints 30.0x.
    const double seconds = static_cast<double>(in.frames()) / in.rate;
    std::printf("format:     %s, %s\n", FormatName(opt.format), build.c_str());
    std::printf("class:      %s\n", cls.name.c_str());
    std::printf("input:      %s, %.3f s at %g Hz\n",
                opt.input.empty() ? "built-in sweep and transients" : opt.input.c_str(), seconds,
                in.rate);
    std::printf("output:     %s%s\n", opt.output.c_str(),
                opt.compensate ? " (latency compensated)" : "");
    std::printf("latency:    %u samples\n", r.latency);
    std::printf("peak:       %.2f dBFS\n", dbfs(peak));
    std::printf("rms:        %.2f dBFS\n", dbfs(rms));
    std::printf("speed:      %.1fx real time (%d-sample blocks)\n",
                r.seconds > 0 ? seconds / r.seconds : INFINITY, opt.blockSize);
}

// Returns the exit status: 0 when done, 1 when loading, reading, rendering or writing fails, 2
// when the command line is wrong or names a class or parameter setting that the build doesn't
// accept.
int run(int argc, char** argv) {
    auto [opt, err] = ParseOptions(argc, argv);
    // Tested before the error, because ParseOptions returns the options read so far along with it:
    // "-h" followed by a bad option still prints the help and succeeds.
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (err) {
        std::fprintf(stderr, "%s\n\n%s", err.message().c_str(), kUsage);
        return 2;
    }
    // Comes before any driver exists, so a snapshot works without an installed build and takes
    // precedence over --list.
    if (!opt.snapshot.empty()) {
        if (common::Error e = WriteSnapshot(opt.snapshot, opt.className, opt.scale)) {
            std::fprintf(stderr, "%s\n", e.message().c_str());
            return 1;
        }
        return 0;
    }
    const std::string build = opt.bundle.empty() ? DefaultBuild(opt.format) : opt.bundle;

    std::unique_ptr<Driver> driver = NewDriver(opt.format);
    if (common::Error e = driver->Load(build)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    if (driver->Classes().empty()) {
        std::fprintf(stderr, "render: %s offers no classes\n", build.c_str());
        return 1;
    }
    const ClassInfo* cls = findClass(*driver, opt.className);
    if (cls == nullptr) {
        std::fprintf(stderr, "render: no class %s; the %s build offers:\n",
                     common::Quote(opt.className).c_str(), FormatName(opt.format));
        for (const ClassInfo& c : driver->Classes()) printClass(stderr, c);
        return 2;
    }
    // Follows the class lookup, so an unknown --class is reported here too, although the listing
    // covers all classes.
    if (opt.list) return list(*driver, opt.rate);

    Audio in;
    if (opt.input.empty()) {
        in = TestSignal(opt.rate, opt.seconds);
    } else {
        auto r = ReadWav(opt.input);
        if (r.err) {
            std::fprintf(stderr, "%s\n", r.err.message().c_str());
            return 1;
        }
        in = std::move(r.value);
    }

    // The distance from the start of the class list is the index Create wants. The input has to be
    // read first, since the plug-in runs at the rate of the WAV; --rate plays no part when a file
    // is given.
    if (common::Error e =
            driver->Create(static_cast<size_t>(cls - driver->Classes().data()), in.rate)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    // Names and texts can be resolved only now that the class is created and its parameters are
    // known. All of them are resolved before the first Set, so one bad entry ends the run with
    // nothing applied.
    std::vector<Change> settings, changes;
    for (const Setting& s : opt.settings) {
        if (!resolve(*driver, *cls, s.name, s.value, 0, settings)) return 2;
    }
    for (const Automation& a : opt.automations) {
        if (!resolve(*driver, *cls, a.name, a.value, a.offset, changes)) return 2;
    }
    // Applied in command-line order, so when a name is given twice the later value is set last.
    for (const Change& s : settings) driver->Set(s.param, s.value);
    // Render walks the changes once, front to back, and relies on this order. The stable sort
    // keeps command-line order for changes at the same sample.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.offset < b.offset; });

    if (common::Error e = driver->Start(opt.blockSize, opt.realtime)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    // The bar is only for inputs longer than 20 seconds, which is more than 960000 frames at 48000
    // Hz.
    Progress progress(!opt.quiet && in.frames() > static_cast<size_t>(in.rate * 20));
    auto rendered = Render(*driver, in, changes, opt.blockSize, opt.compensate,
                           [&](size_t done, size_t total) { progress.Update(done, total); });
    // Stops the driver before looking at the result, so a failed render is stopped as well.
    driver->Stop();
    if (rendered.err) {
        std::fprintf(stderr, "render: %s\n", rendered.err.message().c_str());
        return 1;
    }
    if (common::Error e = WriteWav(opt.output, rendered.value.audio)) {
        std::fprintf(stderr, "%s\n", e.message().c_str());
        return 1;
    }
    if (!opt.quiet) printSummary(opt, build, *cls, in, rendered.value);
    return 0;
}

}  // namespace
}  // namespace render

int main(int argc, char** argv) {
    return render::run(argc, argv);
}
