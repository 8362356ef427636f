// morvane-render: offline rendering through the plug-in bundle.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/format.hpp"
#include "tools/host/vst3/changes.hpp"
#include "tools/host/vst3/instance.hpp"
#include "tools/host/vst3/module.hpp"
#include "tools/render/options.hpp"
#include "tools/render/signal.hpp"
#include "tools/render/snapshot.hpp"
#include "tools/render/wav.hpp"

namespace render {

using vst3host::ClassEntry;
using vst3host::Instance;
using vst3host::Module;
using vst3host::ModulePathOfBundle;
using vst3host::ParamEntry;
using vst3host::ParameterChanges;

namespace {

bool exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The bundle beside this program's build tree, else the per-user install.
std::string defaultBundle() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string dir(exe);
        dir.resize(dir.find_last_of('/'));
        const std::string built = dir + "/../../Morvane.vst3";
        if (exists(ModulePathOfBundle(built))) return built;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.vst3/Morvane.vst3";
}

double dbfs(double v) { return v > 0 ? 20 * std::log10(v) : -INFINITY; }

class Progress {
public:
    Progress(bool show, size_t total) : show_(show && isatty(2) != 0), total_(total) {}
    void Update(size_t done) {
        if (!show_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(100) && done < total_) return;
        last_ = now;
        const int width = 40;
        const int filled = static_cast<int>(static_cast<double>(done) / static_cast<double>(total_) * width);
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(width - filled), ' ').c_str(),
                     static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total_)));
        if (done >= total_) std::fprintf(stderr, "\n");
    }

private:
    bool show_;
    size_t total_;
    std::chrono::steady_clock::time_point last_{};
};

struct Change {
    int64_t offset;
    vst3::ParamID id;
    double value;
};

int run(int argc, char** argv) {
    auto [opt, err] = ParseOptions(argc, argv);
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (err) {
        std::fprintf(stderr, "%s\n\n%s", err.message().c_str(), kUsage);
        return 2;
    }
    if (!opt.snapshot.empty()) {
        if (common::Error e = WriteSnapshot(opt.snapshot, opt.className, opt.scale)) {
            std::fprintf(stderr, "%s\n", e.message().c_str());
            return 1;
        }
        return 0;
    }
    if (opt.bundle.empty()) opt.bundle = defaultBundle();

    Module module;
    if (auto e = module.Open(opt.bundle)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    if (module.classes().empty()) {
        std::fprintf(stderr, "render: %s offers no classes\n", module.modulePath().c_str());
        return 1;
    }
    const ClassEntry* cls = &module.classes().front();
    if (!opt.className.empty()) {
        cls = nullptr;
        for (const ClassEntry& c : module.classes()) {
            if (c.name == opt.className) cls = &c;
        }
        if (cls == nullptr) {
            std::fprintf(stderr, "render: no class %s; the bundle offers:\n",
                         common::Quote(opt.className).c_str());
            for (const ClassEntry& c : module.classes()) std::fprintf(stderr, "  %s\n", c.name.c_str());
            return 2;
        }
    }

    if (opt.list) {
        for (const ClassEntry& c : module.classes()) {
            Instance inst;
            std::printf("%s\n", c.name.c_str());
            if (auto e = inst.Create(module, c)) {
                std::printf("  (render: %s)\n", e.message().c_str());
                continue;
            }
            for (const ParamEntry& p : inst.params()) {
                std::printf("  %-18s default %s%s%s\n", p.title.c_str(),
                            inst.FormatValue(p, p.defaultNormalized).c_str(),
                            p.units.empty() ? "" : " ", p.units.c_str());
            }
        }
        return 0;
    }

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

    Instance inst;
    if (auto e = inst.Create(module, *cls)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    // Texts become normalised values through the plug-in's own parsing.
    std::vector<Change> changes;
    auto resolve = [&](const std::string& name, const std::string& text, int64_t offset) -> bool {
        const ParamEntry* p = inst.FindParam(name);
        if (p == nullptr) {
            std::fprintf(stderr, "render: %s has no parameter %s; it has:\n", cls->name.c_str(),
                         common::Quote(name).c_str());
            for (const ParamEntry& q : inst.params()) std::fprintf(stderr, "  %s\n", q.title.c_str());
            return false;
        }
        auto v = inst.ParseValue(*p, text);
        if (v.err) {
            std::fprintf(stderr, "render: %s\n", v.err.message().c_str());
            return false;
        }
        changes.push_back({offset, p->id, v.value});
        return true;
    };
    for (const Setting& s : opt.settings) {
        if (!resolve(s.name, s.value, 0)) return 2;
        inst.SetNormalized(changes.back().id, changes.back().value);
    }
    for (const Automation& a : opt.automations) {
        if (!resolve(a.name, a.value, a.offset)) return 2;
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.offset < b.offset; });

    if (auto e = inst.Start(in.rate, opt.blockSize, opt.realtime ? vst3::kRealtime : vst3::kOffline)) {
        std::fprintf(stderr, "render: %s\n", e.message().c_str());
        return 1;
    }
    const uint32_t latency = inst.Latency();
    const size_t skip = opt.compensate ? latency : 0;
    const size_t frames = in.frames();
    const size_t total = frames + skip;

    Audio out;
    out.rate = in.rate;
    out.left.assign(total, 0.0f);
    out.right.assign(total, 0.0f);
    std::vector<float> inL(static_cast<size_t>(opt.blockSize)), inR(inL.size());
    ParameterChanges block;
    Progress progress(!opt.quiet && total > static_cast<size_t>(in.rate * 20), total);
    size_t next = 0;
    const auto started = std::chrono::steady_clock::now();
    for (size_t pos = 0; pos < total; pos += static_cast<size_t>(opt.blockSize)) {
        const auto n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(opt.blockSize), total - pos));
        for (int32_t i = 0; i < n; ++i) {
            const size_t at = pos + static_cast<size_t>(i);
            inL[static_cast<size_t>(i)] = at < frames ? in.left[at] : 0.0f;
            inR[static_cast<size_t>(i)] = at < frames ? in.right[at] : 0.0f;
        }
        block.Clear();
        while (next < changes.size() && changes[next].offset < static_cast<int64_t>(pos) + n) {
            const int64_t off = std::max<int64_t>(0, changes[next].offset - static_cast<int64_t>(pos));
            block.Add(changes[next].id, static_cast<int32_t>(off), changes[next].value);
            ++next;
        }
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        if (auto e = inst.Process(ins, outs, n, block, static_cast<int64_t>(pos))) {
            std::fprintf(stderr, "render: %s\n", e.message().c_str());
            return 1;
        }
        progress.Update(pos + static_cast<size_t>(n));
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    inst.Stop();

    out.left.erase(out.left.begin(), out.left.begin() + static_cast<std::ptrdiff_t>(skip));
    out.right.erase(out.right.begin(), out.right.begin() + static_cast<std::ptrdiff_t>(skip));
    if (auto e = WriteWav(opt.output, out)) {
        std::fprintf(stderr, "%s\n", e.message().c_str());
        return 1;
    }

    if (!opt.quiet) {
        double peak = 0, sum = 0;
        for (size_t i = 0; i < out.frames(); ++i) {
            for (float v : {out.left[i], out.right[i]}) {
                peak = std::max(peak, static_cast<double>(std::fabs(v)));
                sum += static_cast<double>(v) * v;
            }
        }
        const double rms = out.frames() > 0 ? std::sqrt(sum / (2.0 * static_cast<double>(out.frames()))) : 0;
        const double seconds = static_cast<double>(frames) / in.rate;
        std::printf("class:      %s\n", cls->name.c_str());
        std::printf("input:      %s, %.3f s at %g Hz\n",
                    opt.input.empty() ? "built-in sweep and transients" : opt.input.c_str(), seconds,
                    in.rate);
        std::printf("output:     %s%s\n", opt.output.c_str(), opt.compensate ? " (latency compensated)" : "");
        std::printf("latency:    %u samples\n", latency);
        std::printf("peak:       %.2f dBFS\n", dbfs(peak));
        std::printf("rms:        %.2f dBFS\n", dbfs(rms));
        std::printf("speed:      %.1fx real time (%d-sample blocks)\n",
                    elapsed > 0 ? seconds / elapsed : INFINITY, opt.blockSize);
    }
    return 0;
}

}  // namespace
}  // namespace render

int main(int argc, char** argv) { return render::run(argc, argv); }
