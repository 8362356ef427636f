/*
 * Starts a program as a child process, waits for it with a time limit and hands back its exit
 * status and what it printed. The environment and argument arrays are built before the fork, so
 * the child only redirects its streams, moves into its own process group and executes. The parent
 * always reaps the child before it reads the log back. The other functions look a program up on
 * PATH and make and remove the scratch folder of a test.
 */
#include "lv2/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace lv2test {

Ran Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::string& logPath, int timeoutSeconds) {
    Ran r;
    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    for (const std::string& e : env) {
        // The key keeps its '=', so an entry "HOME=/x" replaces the inherited "HOME=..." but
        // leaves a variable such as "HOMEPAGE=..." alone.
        const std::string key = e.substr(0, e.find('=') + 1);
        std::erase_if(envStore, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
        envStore.push_back(e);
    }
    // These pointers borrow from argv and envStore, so they are taken only once envStore has
    // stopped growing; execvpe needs the null at the end of each array.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        setpgid(0, 0);  // its own group, so a timeout ends its children too
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    // A pidfd turns readable when the process exits, which lets poll wait with a limit and leaves
    // the status for waitpid to collect.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{pidfd, POLLIN, 0};
    const bool done = pidfd >= 0 && poll(&p, 1, timeoutSeconds * 1000) == 1;
    if (!done) kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (pidfd >= 0) close(pidfd);
    if (done && WIFEXITED(status)) r.Status = WEXITSTATUS(status);
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    r.Log = text.str();
    return r;
}

bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string TempDir(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X in place, so templ then holds the real path.
    std::string templ = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) return {};
    return templ;
}

void DropTempDir(const std::string& dir) {
    if (dir.empty()) return;
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "kept %s\n", dir.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace lv2test
