// Runs a real host program for a test: its own environment entries on top of
// this process's, standard output and error into a log file, killed when it
// outlives its time.
#pragma once

#include <string>
#include <vector>

namespace lv2test {

struct Ran {
    int Status = -1;  // exit status; -1 when it was killed or did not start
    std::string Log;  // what it printed
};

Ran Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::string& logPath, int timeoutSeconds = 120);

// True when `program` is found on PATH.
bool Installed(const std::string& program);

// A fresh empty folder under the system's temporary folder.
std::string TempDir(const std::string& name);
// Removes a TempDir folder, unless the running test failed (it then stays
// for a look, and its path is printed).
void DropTempDir(const std::string& dir);

}  // namespace lv2test
