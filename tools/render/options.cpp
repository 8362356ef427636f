/*
 * Turns the command line into an Options value, or into the first error found. ParseOptions walks
 * the arguments once, handing NAME=VALUE texts to splitSetting and numbers to parseNumber, and
 * collects everything that isn't an option as a file name. Checks that depend on several options
 * wait until the walk is over, so the order of options doesn't matter to them. Parameter names and
 * values stay plain text here, because only a loaded plug-in can interpret them.
 */
#include "tools/render/options.hpp"

#include <cstdlib>

#include "common/format.hpp"

namespace render {

// The defaults quoted here (512, 48000, 4, 1) repeat the initial values in Options; change both
// together.
const char* const kUsage =
    "usage: morvane-render [options] [IN.wav] OUT.wav\n"
    "\n"
    "Renders IN.wav (or, without it, a built-in test signal: a sine sweep and\n"
    "transients) through the plug-in and writes a 32-bit float WAV.\n"
    "\n"
    "  --format F            vst3 (default), clap or lv2: the build to load, as a\n"
    "                        host of that format loads it\n"
    "  --bundle PATH         the build: Morvane.vst3, Morvane.clap or Morvane.lv2\n"
    "                        (default: beside this program's build, then the\n"
    "                        per-user install: ~/.vst3, ~/.clap, ~/.lv2)\n"
    "  --class NAME          the class to render through, by name or by the format's\n"
    "                        ID (default: the first)\n"
    "  --set NAME=VALUE      sets a parameter from its text, as typed in a host\n"
    "  --automate NAME@SAMPLE=VALUE\n"
    "                        changes a parameter at a sample offset of the output\n"
    "  --block N             host block size in samples (default 512)\n"
    "  --rate HZ             sample rate of the built-in signal (default 48000)\n"
    "  --seconds S           length of the built-in signal (default 4)\n"
    "  --compensate          shift the plug-in's latency out of the output\n"
    "  --realtime            announce realtime processing instead of offline (vst3)\n"
    "  --list                list the classes and parameters, render nothing\n"
    "  --snapshot PNG        paint the editor of --class offscreen into PNG, render\n"
    "                        nothing (the editor all formats share; no build loaded)\n"
    "  --scale S             content scale of the snapshot (default 1)\n"
    "  --quiet               print nothing but errors\n"
    "  -h, --help            this text\n";

namespace {

common::Error splitSetting(const std::string& arg, std::string& name, std::string& value) {
    // Splits at the last equals sign, so a name may contain one and a value may not: "A=B=3" gives
    // the name "A=B" and the value "3". An empty value passes, an empty name doesn't.
    const auto eq = arg.rfind('=');
    if (eq == std::string::npos || eq == 0) {
        return common::Errorf("render: %q is not NAME=VALUE", arg);
    }
    name = arg.substr(0, eq);
    value = arg.substr(eq + 1);
    return {};
}

bool parseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed: "48k" stops at the k and is refused. Empty text needs its
    // own test, since strtod then leaves end on the terminating zero, just as after a full parse.
    // The out parameter is written even when the result is false.
    return !text.empty() && end != nullptr && *end == '\0';
}

struct formatName {
    Format format;
    const char* name;
};
// Both directions use this table, --format from text to enum and FormatName back, so a new format
// needs a row here.
constexpr formatName kFormats[] = {
    {Format::vst3, "vst3"}, {Format::clap, "clap"}, {Format::lv2, "lv2"}};

}  // namespace

const char* FormatName(Format f) {
    for (const formatName& n : kFormats) {
        if (n.format == f) return n.name;
    }
    return "?";
}

common::Result<Options> ParseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves the loop index past it, so
        // "--set -x=1" reads "-x=1" as the value and not as an option.
        auto value = [&](std::string& out) -> common::Error {
            if (i + 1 >= argc) return common::Errorf("render: %s needs a value", a);
            out = argv[++i];
            return {};
        };
        std::string v;
        common::Error err;
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--format") {
            if (!(err = value(v))) {
                // Starts out as an error and is cleared by the matching row, so an unknown name
                // falls through with the message ready.
                err = common::Errorf("render: --format takes vst3, clap or lv2, not %q", v);
                for (const formatName& n : kFormats) {
                    if (v != n.name) continue;
                    o.format = n.format;
                    err = {};
                }
            }
        } else if (a == "--bundle") {
            err = value(o.bundle);
        } else if (a == "--class") {
            err = value(o.className);
        } else if (a == "--set") {
            if (!(err = value(v))) {
                Setting s;
                err = splitSetting(v, s.name, s.value);
                o.settings.push_back(s);
            }
        } else if (a == "--automate") {
            if (!(err = value(v))) {
                Automation au;
                std::string where;
                err = splitSetting(v, where, au.value);
                const auto at = where.rfind('@');
                double offset = 0;
                // Looks for the last "@", so the name itself may contain one. The npos test has to
                // come first, as the substring after it would make no sense without an "@".
                if (!err && (at == std::string::npos ||
                             !parseNumber(where.substr(at + 1), offset) || offset < 0)) {
                    err = common::Errorf("render: %q is not NAME@SAMPLE=VALUE", v);
                }
                au.name = where.substr(0, at);
                au.offset = static_cast<int64_t>(offset);
                o.automations.push_back(au);
            }
        } else if (a == "--block" || a == "--rate" || a == "--seconds") {
            double n = 0;
            if (!(err = value(v)) && (!parseNumber(v, n) || n <= 0)) {
                err = common::Errorf("render: %s takes a positive number, not %q", a, v);
            }
            if (a == "--block") {
                // Comparing with the truncated value refuses fractions: 64.5 becomes 64 and
                // differs.
                if (!err && (n > 1 << 20 || n != static_cast<int32_t>(n))) {
                    err = common::Errorf("render: --block takes a whole number up to 1048576");
                }
                o.blockSize = static_cast<int32_t>(n);
            } else if (a == "--rate") {
                o.rate = n;
            } else {
                o.seconds = n;
            }
        } else if (a == "--snapshot") {
            err = value(o.snapshot);
        } else if (a == "--scale") {
            // Written as a negated comparison so that NaN, which strtod accepts, is refused too.
            if (!(err = value(v)) && (!parseNumber(v, o.scale) || !(o.scale > 0))) {
                err = common::Errorf("render: --scale takes a positive number, not %q", v);
            }
        } else if (a == "--compensate") {
            o.compensate = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a.size() > 1 && a[0] == '-') {
            err = common::Errorf("render: unknown option %q", a);
        } else {
            // A lone "-" also lands here as a file name, because the option test wants more than
            // one character.
            files.push_back(a);
        }
        // The options read so far go back with the error; run uses them to honour a help flag that
        // came earlier.
        if (err) return {o, err};
    }
    // Checked after the loop because --format may follow --realtime on the command line.
    if (o.realtime && o.format != Format::vst3) {
        return {o, common::Errorf("render: --realtime is a VST3 process mode; %s has none",
                                  FormatName(o.format))};
    }
    // These modes need no output file, so any file names given with help or --list are ignored. A
    // snapshot with file names goes on and has their number checked.
    if (o.help || o.list || (!o.snapshot.empty() && files.empty())) return {o, {}};
    if (files.size() == 1) {
        o.output = files[0];
    } else if (files.size() == 2) {
        o.input = files[0];
        o.output = files[1];
    } else {
        return {o, common::Errorf("render: expected [IN.wav] OUT.wav")};
    }
    return {o, {}};
}

}  // namespace render
