// A private, headless Ardour for host tests: its own HOME and XDG folders,
// a plug-in path holding only the bundle under test (a VST3 bundle scanned
// into Ardour's cache first), and runs of session.lua beside this file whose
// output lines the tests read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

struct LuaRun {
    int status = -1;  // exit status; -1 when it did not finish
    std::vector<std::string> lines;
    std::string log;  // everything it printed, for failure messages

    // Lines starting with `prefix`, prefix removed.
    std::vector<std::string> With(const std::string& prefix) const;
};

enum class Format { VST3, LV2 };

class Ardour {
  public:
    // Empty `why` means ready; otherwise the reason it cannot run here.
    static std::unique_ptr<Ardour> Start(Format format, const std::string& bundle,
                                         std::string& why);
    ~Ardour();

    // ardour7-lua session.lua ARGS... with extra environment entries.
    LuaRun Lua(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // Runs an exporting command of session.lua (`args` gives its arguments,
    // asked again for each attempt) until `output` holds sound, `attempts`
    // runs at most. Ardour 7.3 now and then exports silence from the first
    // frame when the machine is busy, with or without a plug-in on the track,
    // and its Lua API shows nothing to wait for first. Only an export silent
    // throughout runs again: an effect that outputs silence does so each time
    // and still fails its comparison. `retries` counts the runs taken again.
    LuaRun Export(const std::function<std::vector<std::string>()>& args, const std::string& output,
                  const std::vector<std::string>& env = {}, int attempts = 4,
                  int* retries = nullptr);
    // A fresh path for a session folder (not created).
    std::string SessionDir(const std::string& name);
    const std::string& root() const { return root_; }

  private:
    Format format_ = Format::VST3;
    std::string root_;
    std::string dir_;  // session.lua and the export presets
    int sessions_ = 0;
};

// Runs argv with env, output to `logPath`; returns the exit status or -1
// when it had to be killed after `timeoutSeconds`.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& logPath, int timeoutSeconds);

}  // namespace hosttest
