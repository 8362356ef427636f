// The host object a plug-in receives, with the host halves of the extensions
// it may ask for. Threads follow the roles a real host gives them: the main
// thread is the one that made the host, the audio role is taken for the
// duration of each audio call (AudioScope). Every main-thread function called
// in the audio role is counted as a contract violation.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "clap/abi/core.hpp"
#include "clap/abi/ext.hpp"

namespace claphost {

class Host {
  public:
    // `withThreadCheck` false leaves the thread-check extension out, as some
    // hosts do.
    explicit Host(bool withThreadCheck = true);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const clap::Host* get() const { return &host_; }

    // Marks the calling thread as in the audio role while it lives.
    class AudioScope {
      public:
        AudioScope();
        ~AudioScope();
        AudioScope(const AudioScope&) = delete;
        AudioScope& operator=(const AudioScope&) = delete;
    };

    struct Timer {
        clap::Id id;
        uint32_t periodMs;
        std::chrono::steady_clock::time_point due;
    };
    struct Fd {
        int fd;
        uint32_t flags;
    };

    // What the plug-in asked of the host.
    struct Record {
        int rescans = 0;
        uint32_t rescanFlags = 0;
        int flushRequests = 0;
        int processRequests = 0;
        int callbackRequests = 0;
        int restartRequests = 0;
        int dirtyMarks = 0;
        int latencyChanges = 0;
        int resizeRequests = 0;
        int fdCallbacks = 0;  // on_fd calls the main loop made
        int violations = 0;   // main-thread host functions called in the audio role
        int hostCallsBeforeInit = 0;
        std::vector<std::pair<int32_t, std::string>> logs;
    };
    Record record;
    // Whether gui.request_resize is granted (the host then resized its window).
    bool acceptResize = false;

    // Counts host calls as "before init" until this is set (the plug-in must
    // not call the host inside create_plugin).
    void SetPluginInitialised(bool v) { initialised_ = v; }

    const std::vector<Timer>& timers() const { return timers_; }
    const std::vector<Fd>& fds() const { return fds_; }

    // One turn of the main loop for `plugin`: runs every timer that is due
    // and calls on_fd for each registered fd that is ready, waiting up to
    // `wait` for either. Returns the number of callbacks made.
    int RunLoopOnce(const clap::Plugin* plugin, std::chrono::milliseconds wait);

  private:
    static Host* self(const clap::Host* h) { return static_cast<Host*>(h->host_data); }
    void noteCall();
    void noteMainCall();

    static const void* getExtension(const clap::Host* h, const char* id);
    static void requestRestart(const clap::Host* h);
    static void requestProcess(const clap::Host* h);
    static void requestCallback(const clap::Host* h);
    static void paramsRescan(const clap::Host* h, uint32_t flags);
    static void paramsClear(const clap::Host* h, clap::Id, uint32_t);
    static void paramsRequestFlush(const clap::Host* h);
    static void stateMarkDirty(const clap::Host* h);
    static void latencyChanged(const clap::Host* h);
    static void guiResizeHintsChanged(const clap::Host* h);
    static bool guiRequestResize(const clap::Host* h, uint32_t w, uint32_t hgt);
    static bool guiRequestShow(const clap::Host* h);
    static bool guiRequestHide(const clap::Host* h);
    static void guiClosed(const clap::Host* h, bool destroyed);
    static bool timerRegister(const clap::Host* h, uint32_t periodMs, clap::Id* id);
    static bool timerUnregister(const clap::Host* h, clap::Id id);
    static bool fdRegister(const clap::Host* h, int fd, uint32_t flags);
    static bool fdModify(const clap::Host* h, int fd, uint32_t flags);
    static bool fdUnregister(const clap::Host* h, int fd);
    static bool isMainThread(const clap::Host* h);
    static bool isAudioThread(const clap::Host* h);
    static void log(const clap::Host* h, int32_t severity, const char* msg);

    clap::Host host_{};
    clap::HostParams params_{};
    clap::HostState state_{};
    clap::HostLatency latency_{};
    clap::HostGui gui_{};
    clap::HostTimerSupport timerSupport_{};
    clap::HostPosixFdSupport fdSupport_{};
    clap::HostThreadCheck threadCheck_{};
    clap::HostLog log_{};
    bool withThreadCheck_;
    bool initialised_ = false;
    std::thread::id mainThread_;
    std::vector<Timer> timers_;
    std::vector<Fd> fds_;
    clap::Id nextTimer_ = 1;
};

}  // namespace claphost
