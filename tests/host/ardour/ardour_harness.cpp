/*
 * Sets up a throwaway Ardour under a fresh folder in /tmp and runs its Lua interpreter there as a
 * child process. Start comes first: it builds the folder tree, links the bundle into it and, for
 * VST3, has the scanner fill the cache; the object it returns owns that tree until it is
 * destroyed. Lua rebuilds the environment from the tree for each run and reads the output back
 * from a log file, and Export repeats Lua while the exported WAV holds only zeros. Scanner and Lua
 * runs both go through RunProcess, which enforces a time limit.
 */
#include "tests/host/ardour/ardour_harness.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tools/render/wav.hpp"

namespace hosttest {

namespace fs = std::filesystem;

namespace {

const char* kArdourLib = "/usr/lib/ardour7";
const char* kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";
const char* kLua = "/usr/bin/ardour7-lua";
const char* kExportPreset = "8d6106c5-b190-4869-8f4e-1fd037793028";

const char* kStdbuf = "/usr/bin/stdbuf";

// The folder of session.lua and the export presets.
std::string scriptDir() {
    // Without the variable the path is relative, so the process must then run from the source
    // root.
    const char* src = std::getenv("MORVANE_SOURCE_DIR");
    return std::string(src != nullptr ? src : ".") + "/tests/host/ardour";
}

std::vector<std::string> baseEnv(const std::string& root, const std::string& dir, Format format) {
    const char* path = std::getenv("PATH");
    const bool lv2 = format == Format::LV2;
    // Both plug-in paths are set whatever the format; the folder of the other format exists but
    // stays empty, so only the bundle under test is found there.
    return {
        "HOME=" + root + "/home",
        "XDG_CONFIG_HOME=" + root + "/config",
        "XDG_CACHE_HOME=" + root + "/cache",
        "VST3_PATH=" + root + "/vst3",
        // The LV2 system folder for the specifications the bundle builds on.
        "LV2_PATH=" + root + "/lv2:/usr/lib/lv2",
        std::string("SESSION_FORMAT=") + (lv2 ? "LV2" : "VST3"),
        "ARDOUR_EXPORT_FORMATS_PATH=" + dir + "/export",
        std::string("LD_LIBRARY_PATH=") + kArdourLib,
        std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
        std::string("SESSION_EXPORT_PRESET=") + kExportPreset,
    };
}

// A file that cannot be opened reads as an empty string, so a missing log or cache looks like one
// without content.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::vector<std::string> LuaRun::With(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        // rfind with position 0 tests only the start of the line. "LATENCY 16" with the prefix
        // "LATENCY " yields "16".
        if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    }
    return out;
}

// The child sees exactly `env` and nothing inherited, and argv[0] must be a path, since execve
// does not search PATH. A failed fork also returns -1.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& logPath, int timeoutSeconds) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        if (log != nullptr) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        std::freopen("/dev/null", "r", stdin);
        // A process group of its own lets the timeout kill reach whatever the child has started as
        // well.
        setpgid(0, 0);
        std::vector<char*> args, envs;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execve finds the end of both arrays by their null entry.
        args.push_back(nullptr);
        for (const auto& e : env) envs.push_back(const_cast<char*>(e.c_str()));
        envs.push_back(nullptr);
        execve(args[0], args.data(), envs.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // Reaps the killed child, so that no zombie stays behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A death by signal maps above 128, as in a shell: SIGSEGV (11) gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::unique_ptr<Ardour> Ardour::Start(Format format, const std::string& bundle, std::string& why) {
    if (access(kScanner, X_OK) != 0 || access(kLua, X_OK) != 0) {
        why = "Ardour 7 is not installed (apt-get install ardour)";
        return nullptr;
    }
    std::error_code ec;
    if (!fs::is_directory(bundle, ec)) {
        why = "no bundle at " + bundle;
        return nullptr;
    }
    auto a = std::unique_ptr<Ardour>(new Ardour);
    a->format_ = format;
    a->dir_ = scriptDir();
    char tmpl[] = "/tmp/morvane-ardour.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        why = "mkdtemp failed";
        return nullptr;
    }
    // Ardour builds module paths from the real path of VST3_PATH.
    a->root_ = fs::canonical(tmpl).string();
    for (const char* d : {"home", "config", "cache", "vst3", "lv2", "sessions"}) {
        fs::create_directories(a->root_ + "/" + d);
    }
    const std::string name = fs::path(bundle).filename().string();
    const bool lv2 = format == Format::LV2;
    const std::string linked = a->root_ + (lv2 ? "/lv2/" : "/vst3/") + name;
    // The link target is made absolute, because a relative one would be resolved from the link's
    // own folder. remove_all later deletes the link and leaves the bundle alone.
    fs::create_directory_symlink(fs::canonical(bundle), linked);
    if (lv2) return a;  // Ardour reads LV2 bundles as it starts.

    const std::string scanLog = a->root_ + "/scan.log";
    const int rc = RunProcess({kScanner, "-v", "-f", linked}, baseEnv(a->root_, a->dir_, format),
                              scanLog, 120);
    // The scanner exits 0 even when it accepts no class: the cache decides.
    fs::path cache;
    for (const auto& e : fs::recursive_directory_iterator(a->root_ + "/cache", ec)) {
        if (e.path().extension() == ".v3i") cache = e.path();
    }
    if (rc != 0 || cache.empty() ||
        readFile(cache.string()).find("<VST3Info") == std::string::npos) {
        why = "the scanner accepted no class (exit " + std::to_string(rc) + "):\n" +
              readFile(scanLog);
        return nullptr;
    }
    // The cache counts only when strictly newer, in whole seconds, than the module.
    const std::string module =
        linked + "/Contents/x86_64-linux/" + fs::path(name).stem().string() + ".so";
    struct stat st {};
    // stat follows the link to the built module, whose own time stays untouched: a module from
    // second 1000 gets a cache dated 1001.
    if (stat(module.c_str(), &st) == 0) {
        struct utimbuf times {
            st.st_mtime + 1, st.st_mtime + 1
        };
        utime(cache.c_str(), &times);
    }
    return a;
}

Ardour::~Ardour() {
    // root_ is still empty when mkdtemp failed, and then there is nothing to remove. Setting the
    // variable to any value, even an empty one, keeps the tree for inspection.
    if (!root_.empty() && std::getenv("MORVANE_KEEP_ARDOUR") == nullptr) {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
}

std::string Ardour::SessionDir(const std::string& name) {
    return root_ + "/sessions/" + name + "-" + std::to_string(++sessions_);
}

LuaRun Ardour::Lua(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> e = baseEnv(root_, dir_, format_);
    e.insert(e.end(), env.begin(), env.end());
    // Line-buffered, so that a crash still leaves what was printed before it.
    std::vector<std::string> argv = {kStdbuf, "-oL", kLua, dir_ + "/session.lua"};
    argv.insert(argv.end(), args.begin(), args.end());
    // Logs and session folders share one counter, so numbers skip but never repeat: session
    // probe-1 is followed by lua-2.log.
    const std::string logPath = root_ + "/lua-" + std::to_string(++sessions_) + ".log";
    LuaRun run;
    run.status = RunProcess(argv, e, logPath, 300);
    run.log = readFile(logPath);
    std::istringstream lines(run.log);
    // A last line without a newline still counts, which matters after a crash.
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    return run;
}

LuaRun Ardour::Export(const std::function<std::vector<std::string>()>& args,
                      const std::string& output, const std::vector<std::string>& env, int attempts,
                      int* retries) {
    LuaRun run;
    for (int i = 0; i < attempts; ++i) {
        // Adds to the caller's count, which must therefore start at a known value.
        if (i > 0 && retries != nullptr) ++*retries;
        run = Lua(args(), env);
        if (run.status != 0) return run;
        const auto wav = render::ReadWav(output);
        // An unreadable output is not retried; the caller meets the error when it reads the file
        // itself.
        if (wav.err) return run;
        const auto sounds = [](const std::vector<float>& ch) {
            // Negative zero compares equal to 0 and so counts as silence.
            return std::any_of(ch.begin(), ch.end(), [](float v) { return v != 0; });
        };
        if (sounds(wav.value.left) || sounds(wav.value.right)) return run;
    }
    // Every attempt was silent, yet the status is 0: the caller has to judge the audio. With
    // `attempts` at 0 nothing ran and the status is still -1.
    return run;
}

}  // namespace hosttest
