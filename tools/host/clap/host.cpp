/*
 * Plays the host side of CLAP: it fills the function tables a plug-in may ask for, counts the
 * calls it receives in `record`, and drives timers and file descriptors from RunLoopOnce. The
 * callbacks are static and recover the Host through host_data. Thread rules are checked against
 * the thread that constructed the host and a per-thread audio role that AudioScope sets. Breaking
 * a rule only raises a counter; the call is still carried out.
 */
#include "tools/host/clap/host.hpp"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace claphost {

namespace {

// Kept per thread, and a count instead of a flag so that nested AudioScopes work: the role ends
// when the outermost one is destroyed.
thread_local int audioRole = 0;

}  // namespace

Host::AudioScope::AudioScope() {
    ++audioRole;
}

Host::AudioScope::~AudioScope() {
    --audioRole;
}

// The constructing thread becomes the main thread. The tables are filled by position, so the
// functions must stay in the order of the fields in the ABI structs.
Host::Host(bool withThreadCheck)
    : withThreadCheck_(withThreadCheck), mainThread_(std::this_thread::get_id()) {
    host_.clap_version = clap::kVersion;
    host_.host_data = this;
    host_.name = "morvane-claphost";
    host_.vendor = "Ostrel";
    host_.url = "";
    host_.version = "1.0.0";
    host_.get_extension = getExtension;
    host_.request_restart = requestRestart;
    host_.request_process = requestProcess;
    host_.request_callback = requestCallback;
    params_ = {paramsRescan, paramsClear, paramsRequestFlush};
    state_ = {stateMarkDirty};
    latency_ = {latencyChanged};
    gui_ = {guiResizeHintsChanged, guiRequestResize, guiRequestShow, guiRequestHide, guiClosed};
    timerSupport_ = {timerRegister, timerUnregister};
    fdSupport_ = {fdRegister, fdModify, fdUnregister};
    threadCheck_ = {isMainThread, isAudioThread};
    log_ = {log};
}

void Host::noteCall() {
    if (!initialised_) ++record.hostCallsBeforeInit;
}

// A call from any thread other than the main one counts as a violation too, as does the main
// thread itself while it holds the audio role.
void Host::noteMainCall() {
    noteCall();
    if (audioRole > 0 || std::this_thread::get_id() != mainThread_) ++record.violations;
}

const void* Host::getExtension(const clap::Host* h, const char* id) {
    Host* s = self(h);
    s->noteCall();
    if (id == nullptr) return nullptr;
    // Compares the text of the id, not its address, because the plug-in has its own copy of the
    // string. The tables returned are members of the host and live as long as it does.
    const std::string_view n(id);
    if (n == clap::kExtParams) return &s->params_;
    if (n == clap::kExtState) return &s->state_;
    if (n == clap::kExtLatency) return &s->latency_;
    if (n == clap::kExtGui) return &s->gui_;
    if (n == clap::kExtTimerSupport) return &s->timerSupport_;
    if (n == clap::kExtPosixFdSupport) return &s->fdSupport_;
    if (n == clap::kExtThreadCheck) return s->withThreadCheck_ ? &s->threadCheck_ : nullptr;
    if (n == clap::kExtLog) return &s->log_;
    return nullptr;
}

void Host::requestRestart(const clap::Host* h) {
    self(h)->noteCall();
    ++self(h)->record.restartRequests;
}

void Host::requestProcess(const clap::Host* h) {
    self(h)->noteCall();
    ++self(h)->record.processRequests;
}

void Host::requestCallback(const clap::Host* h) {
    self(h)->noteCall();
    ++self(h)->record.callbackRequests;
}

void Host::paramsRescan(const clap::Host* h, uint32_t flags) {
    self(h)->noteMainCall();
    ++self(h)->record.rescans;
    self(h)->record.rescanFlags |= flags;
}

// Clears nothing; only the thread rule is checked.
void Host::paramsClear(const clap::Host* h, clap::Id, uint32_t) {
    self(h)->noteMainCall();
}

// Uses noteCall instead of noteMainCall because other threads may call this; the audio role alone
// is a violation.
void Host::paramsRequestFlush(const clap::Host* h) {
    // Any thread but the audio thread.
    self(h)->noteCall();
    if (audioRole > 0) ++self(h)->record.violations;
    ++self(h)->record.flushRequests;
}

void Host::stateMarkDirty(const clap::Host* h) {
    self(h)->noteMainCall();
    ++self(h)->record.dirtyMarks;
}

void Host::latencyChanged(const clap::Host* h) {
    self(h)->noteMainCall();
    ++self(h)->record.latencyChanges;
}

void Host::guiResizeHintsChanged(const clap::Host* h) {
    self(h)->noteCall();
}

// The answer is whatever the test put in acceptResize; the request is counted even when it is
// refused.
bool Host::guiRequestResize(const clap::Host* h, uint32_t, uint32_t) {
    self(h)->noteCall();
    ++self(h)->record.resizeRequests;
    return self(h)->acceptResize;
}

bool Host::guiRequestShow(const clap::Host* h) {
    self(h)->noteCall();
    return false;
}

bool Host::guiRequestHide(const clap::Host* h) {
    self(h)->noteCall();
    return false;
}

void Host::guiClosed(const clap::Host* h, bool) {
    self(h)->noteCall();
}

bool Host::timerRegister(const clap::Host* h, uint32_t periodMs, clap::Id* id) {
    Host* s = self(h);
    s->noteMainCall();
    if (id == nullptr) return false;
    // A period of 0 is raised to 1 ms; otherwise the timer would be due again at once and the loop
    // would never wait.
    const uint32_t period = std::max<uint32_t>(periodMs, 1);
    *id = s->nextTimer_++;
    // The first call comes one full period after registration, not immediately.
    s->timers_.push_back(
        {*id, period, std::chrono::steady_clock::now() + std::chrono::milliseconds(period)});
    return true;
}

bool Host::timerUnregister(const clap::Host* h, clap::Id id) {
    Host* s = self(h);
    s->noteMainCall();
    auto it = std::find_if(s->timers_.begin(), s->timers_.end(),
                           [id](const Timer& t) { return t.id == id; });
    if (it == s->timers_.end()) return false;
    s->timers_.erase(it);
    return true;
}

bool Host::fdRegister(const clap::Host* h, int fd, uint32_t flags) {
    Host* s = self(h);
    s->noteMainCall();
    // A descriptor can be registered only once; its flags are changed through fdModify.
    for (const Fd& f : s->fds_) {
        if (f.fd == fd) return false;
    }
    s->fds_.push_back({fd, flags});
    return true;
}

bool Host::fdModify(const clap::Host* h, int fd, uint32_t flags) {
    Host* s = self(h);
    s->noteMainCall();
    for (Fd& f : s->fds_) {
        if (f.fd == fd) {
            f.flags = flags;
            return true;
        }
    }
    return false;
}

bool Host::fdUnregister(const clap::Host* h, int fd) {
    Host* s = self(h);
    s->noteMainCall();
    auto it =
        std::find_if(s->fds_.begin(), s->fds_.end(), [fd](const Fd& f) { return f.fd == fd; });
    if (it == s->fds_.end()) return false;
    s->fds_.erase(it);
    return true;
}

// The main thread stops being "main" while it holds the audio role, so this and isAudioThread are
// never both true on one thread.
bool Host::isMainThread(const clap::Host* h) {
    return audioRole == 0 && std::this_thread::get_id() == self(h)->mainThread_;
}

bool Host::isAudioThread(const clap::Host*) {
    return audioRole > 0;
}

// Does not go through noteCall, so logging before initialisation is not counted. A null message is
// stored as an empty string.
void Host::log(const clap::Host* h, int32_t severity, const char* msg) {
    self(h)->record.logs.emplace_back(severity, msg != nullptr ? msg : "");
}

// Order of a turn: wait in poll, report ready descriptors, then run due timers. Without the
// matching plug-in extension the callbacks are skipped, but due timers are still re-armed.
int Host::RunLoopOnce(const clap::Plugin* plugin, std::chrono::milliseconds wait) {
    const auto* timerExt = static_cast<const clap::PluginTimerSupport*>(
        plugin->get_extension(plugin, clap::kExtTimerSupport));
    const auto* fdExt = static_cast<const clap::PluginPosixFdSupport*>(
        plugin->get_extension(plugin, clap::kExtPosixFdSupport));
    auto now = std::chrono::steady_clock::now();
    auto until = now + wait;
    // The wait is cut short at the earliest timer: with a wait of 50 ms and a timer due in 12 ms,
    // poll gets 12.
    for (const Timer& t : timers_) until = std::min(until, t.due);
    std::vector<pollfd> polled;
    for (const Fd& f : fds_) {
        short events = 0;
        if (f.flags & clap::kFdRead) events |= POLLIN;
        if (f.flags & clap::kFdWrite) events |= POLLOUT;
        polled.push_back({f.fd, events, 0});
    }
    // An overdue timer makes this negative. It is clamped to 0 because poll takes a negative
    // timeout as "wait for ever".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    const int ready =
        poll(polled.data(), polled.size(), static_cast<int>(std::max<int64_t>(ms, 0)));
    int calls = 0;
    // Nothing is reported when poll timed out (0) or failed (-1). The loop walks `polled` and not
    // fds_, so on_fd may register or unregister descriptors without upsetting it.
    for (size_t i = 0; ready > 0 && i < polled.size(); ++i) {
        uint32_t flags = 0;
        if (polled[i].revents & POLLIN) flags |= clap::kFdRead;
        if (polled[i].revents & POLLOUT) flags |= clap::kFdWrite;
        // poll reports these two conditions even though they were not requested in `events`.
        if (polled[i].revents & (POLLERR | POLLHUP)) flags |= clap::kFdError;
        if (flags != 0 && fdExt != nullptr) {
            fdExt->on_fd(plugin, polled[i].fd, flags);
            ++calls;
            ++record.fdCallbacks;
        }
    }
    // Read again because the wait and the descriptor callbacks took time, and timers may have
    // become due meanwhile.
    now = std::chrono::steady_clock::now();
    // Copies: a callback may register or unregister timers.
    const std::vector<Timer> due = timers_;
    for (const Timer& t : due) {
        if (t.due > now) continue;
        for (Timer& live : timers_) {
            // Re-armed from the current time, not from the missed due time, so a late turn causes
            // one call and no burst: with a period of 10, due at 100 and now at 137, the next is
            // at 147. This happens before on_timer, which may change timers_.
            if (live.id == t.id) live.due = now + std::chrono::milliseconds(live.periodMs);
        }
        if (timerExt != nullptr) {
            timerExt->on_timer(plugin, t.id);
            ++calls;
        }
    }
    return calls;
}

}  // namespace claphost
