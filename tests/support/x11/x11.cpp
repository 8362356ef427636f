/*
 * Gives a test its own X display, a client connection to it and child processes to talk to.
 * UseServer starts or reuses an Xvfb and sets DISPLAY, which Connection and spawned programs then
 * pick up, so it has to run before them. HostWindow and ReadPixels work through a Connection that
 * must outlive the window. Both servers and Process children start in spawn and end in stopPid,
 * while waits share one pattern: a fixed deadline, with msLeft giving what remains for each poll.
 */
#include "x11.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <utility>

namespace testsupport::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because a negative timeout would make poll wait forever. Fractions are cut off, so
// less than 1 ms left counts as expired.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// Forks and execs `argv` with the given descriptors as stdin, stdout and fd 3.
pid_t spawn(const std::vector<std::string>& argv, int in, int out, int fd3) {
    // Built before the fork, so the child need not allocate. The pointers refer to the strings in
    // argv, and execvp needs the closing null.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    // The parent leaves here with the child's pid, or -1 when fork failed; the rest runs in the
    // child.
    if (pid != 0) return pid;
    // Asks the kernel to terminate the child if the parent dies without reaching its cleanup.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    // The copies made by dup2 lack the close-on-exec flag, so they stay open in the new program
    // although the pipes were made with O_CLOEXEC.
    dup2(in >= 0 ? in : null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    if (fd3 >= 0) dup2(fd3, 3);
    for (int fd = fd3 >= 0 ? 4 : 3; fd < 1024; fd++) close(fd);
    execvp(args[0], args.data());
    // Reached only when exec failed. _exit skips the exit handlers inherited from the parent; a
    // plain exit could run stopAll here and stop the parent's servers.
    _exit(127);
}

// Allows about one second (200 tries of 5 ms) for a normal end, then forces it and reaps the
// child. Values of 0 and below are refused since kill would take them as a process group or as
// every process.
void stopPid(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; i++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Server {
    pid_t pid = -1;
    std::string display;
};

std::map<int, Server>& servers() {
    static std::map<int, Server> s;
    return s;
}

void stopAll() {
    for (auto& [depth, s] : servers()) stopPid(s.pid);
    servers().clear();
}

Server startServer(int depth) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    const std::string screen = "1280x1024x" + std::to_string(depth);
    // With -displayfd the server picks a free display itself and writes its number and a newline
    // to descriptor 3 once it is ready.
    const pid_t pid =
        spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              -1, -1, fds[1]);
    // Without closing this copy of the write end, a server that dies early would give no end of
    // file and the loop would wait out its 10 seconds.
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, msLeft(deadline)) <= 0) break;
        char ch;
        if (read(fds[0], &ch, 1) != 1 || ch == '\n') break;
        number.push_back(ch);
    }
    close(fds[0]);
    if (number.empty()) {
        stopPid(pid);
        return {};
    }
    return {pid, ":" + number};
}

}  // namespace

std::string UseServer(int depth) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        servers();  // built before the exit handler, so it still exists when that runs
        std::atexit(stopAll);
    }
    auto it = servers().find(depth);
    if (it == servers().end()) {
        Server s = startServer(depth);
        // A failed start is not stored, so the next call tries again.
        if (s.pid <= 0) {
            ADD_FAILURE() << "Xvfb with depth " << depth << " did not start";
            return "";
        }
        it = servers().emplace(depth, s).first;
    }
    // Set on every call, so asking for depth 24 again after 16 points DISPLAY back at the running
    // first server.
    setenv("DISPLAY", it->second.display.c_str(), 1);
    return it->second.display;
}

void StopServer(int depth) {
    auto it = servers().find(depth);
    if (it == servers().end()) return;
    stopPid(it->second.pid);
    servers().erase(it);
}

Connection::Connection() {
    int num = 0;
    c_ = xcb_connect(nullptr, &num);
    // screen_ stays null on failure, so check ok() before calling root().
    if (xcb_connection_has_error(c_) != 0) return;
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < num; i++) xcb_screen_next(&it);
    screen_ = it.data;
}

Connection::~Connection() {
    xcb_disconnect(c_);
}

xcb_atom_t Connection::atom(const std::string& name) {
    // The 0 means the atom is created if it does not exist yet; a missing reply yields 0, the none
    // atom.
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(name.size()), name.c_str()),
                                    nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : 0;
    free(r);
    return a;
}

// The server handles a connection's requests in order, so once this reply arrives the earlier ones
// have been processed.
void Connection::sync() {
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

std::unique_ptr<xcb_generic_event_t, void (*)(void*)> Connection::waitEvent(
    const std::function<bool(const xcb_generic_event_t*)>& match,
    std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    xcb_flush(c_);
    for (;;) {
        // Empty the queue before polling: xcb may already have read events from the socket, and
        // poll would not report those.
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            if (match(ev)) return {ev, &free};
            free(ev);
        }
        if (xcb_connection_has_error(c_) != 0) break;
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        const int left = msLeft(deadline);
        if (left == 0 || poll(&p, 1, left) <= 0) {
            // An interrupted poll also lands here; with time left the loop simply goes round
            // again.
            if (msLeft(deadline) == 0) break;
        }
    }
    return {nullptr, &free};
}

std::vector<xcb_window_t> Connection::children(xcb_window_t w) {
    std::vector<xcb_window_t> out;
    auto* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    if (r == nullptr) return out;
    const xcb_window_t* k = xcb_query_tree_children(r);
    // Copied out first, because the child list lies inside the reply that is freed next.
    out.assign(k, k + xcb_query_tree_children_length(r));
    free(r);
    return out;
}

void Pixels::rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
    // Repeats the channel's bits until there are at least 8, then keeps the top 8. For a 5-bit
    // value of 16, two rounds give 16 << 5 | 16 = 528 in 10 bits, and 528 >> 2 is 132; 31 becomes
    // 255.
    auto widen = [](uint32_t v, uint32_t mask) -> uint8_t {
        // __builtin_ctz is undefined for 0, and a zero mask means no layout was found.
        if (mask == 0) return 0;
        const int shift = __builtin_ctz(mask);
        const int bits = __builtin_popcount(mask);
        uint32_t c = (v & mask) >> shift;
        uint32_t out = 0;
        for (int have = 0; have < 8; have += bits) out = out << bits | c;
        const int total = ((8 + bits - 1) / bits) * bits;
        return uint8_t(out >> (total - 8));
    };
    const uint32_t v = at(x, y);
    r = widen(v, red);
    g = widen(v, green);
    b = widen(v, blue);
}

Pixels ReadPixels(Connection& conn, xcb_window_t w, int x, int y, int width, int height) {
    Pixels px;
    xcb_connection_t* c = conn.get();
    auto* img =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, int16_t(x), int16_t(y),
                                          uint16_t(width), uint16_t(height), ~0u),
                            nullptr);
    if (img == nullptr) return px;
    const xcb_setup_t* setup = xcb_get_setup(c);
    int bpp = 0, pad = 32;
    for (auto fi = xcb_setup_pixmap_formats_iterator(setup); fi.rem; xcb_format_next(&fi)) {
        if (fi.data->depth == img->depth)
            bpp = fi.data->bits_per_pixel, pad = fi.data->scanline_pad;
    }
    for (auto si = xcb_setup_roots_iterator(setup); si.rem; xcb_screen_next(&si)) {
        for (auto di = xcb_screen_allowed_depths_iterator(si.data); di.rem; xcb_depth_next(&di)) {
            for (auto vi = xcb_depth_visuals_iterator(di.data); vi.rem; xcb_visualtype_next(&vi)) {
                if (vi.data->visual_id == img->visual) {
                    px.red = vi.data->red_mask;
                    px.green = vi.data->green_mask;
                    px.blue = vi.data->blue_mask;
                }
            }
        }
    }
    const uint8_t* data = xcb_get_image_data(img);
    // Rows are padded to a multiple of pad bits. Three pixels of 16 bits with pad 32 take 48 bits,
    // rounded up to 64, so the stride is 8 bytes.
    const size_t stride = size_t(pad) * ((size_t(width) * bpp + pad - 1) / pad) / 8;
    const bool msb = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    const int bytes = bpp / 8;
    px.width = width;
    px.height = height;
    px.values.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
            const uint8_t* p = data + size_t(row) * stride + size_t(col) * bytes;
            uint32_t v = 0;
            for (int i = 0; i < bytes; i++) {
                // With 4 bytes per pixel, the first byte is shifted by 24 in MSB order and by 0 in
                // LSB order.
                v |= uint32_t(p[i]) << (msb ? 8 * (bytes - 1 - i) : 8 * i);
            }
            px.values[size_t(row) * size_t(width) + size_t(col)] = v;
        }
    }
    free(img);
    return px;
}

HostWindow::HostWindow(Connection& conn, int x, int y, int width, int height, uint32_t eventMask)
    : conn_(conn) {
    xcb_connection_t* c = conn.get();
    id_ = xcb_generate_id(c);
    // The order must follow the bit order of the XCB_CW flags: back pixel before event mask.
    const uint32_t values[2] = {conn.screen()->white_pixel, eventMask};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, conn.root(), int16_t(x), int16_t(y),
                      uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      conn.screen()->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, id_);
    // Makes sure the window exists on the server before another client is given its id.
    conn.sync();
}

HostWindow::~HostWindow() {
    destroy();
}

void HostWindow::destroy() {
    // A zero id marks a window already destroyed, so the destructor may follow an explicit
    // destroy().
    if (id_ == 0) return;
    xcb_destroy_window(conn_.get(), id_);
    conn_.sync();
    id_ = 0;
}

RunResult Run(const std::vector<std::string>& argv, const std::string& input,
              std::chrono::milliseconds timeout) {
    Process p(argv);
    RunResult r;
    if (!p.ok()) return r;
    if (!input.empty()) p.write(input);
    p.write("");  // closes stdin
    const auto deadline = Clock::now() + timeout;
    r.out = p.readAll(timeout);
    // The 100 ms extra let a program that has just closed its output finish exiting. If it still
    // runs, status is -1 and the destructor of p kills it.
    r.status = p.wait(std::chrono::milliseconds(msLeft(deadline) + 100));
    return r;
}

Process::Process(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    pid_ = spawn(argv, in[0], out[1], -1);
    // The child has its own copies of these ends. Keeping out[1] open here would prevent readAll
    // from ever seeing end of file.
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
}

Process::~Process() {
    kill();
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

void Process::write(const std::string& text) {
    if (in_ < 0) return;
    // Empty text is the signal to close stdin, which gives the child end of file; later writes do
    // nothing.
    if (text.empty()) {
        close(in_);
        in_ = -1;
        return;
    }
    // Writing to a child that has gone then returns an error instead of killing the test. The
    // setting applies to the whole process and stays.
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

// Does at most one read of up to 4096 bytes. False means timeout, error or end of output; the last
// two also close out_, so later calls return at once.
bool Process::fill(Clock::time_point deadline) {
    if (out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, msLeft(deadline)) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
        close(out_);
        out_ = -1;
        return false;
    }
    buffered_.append(buf, size_t(n));
    return true;
}

std::string Process::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Looks in the buffer first, since one read may bring several lines. On a timeout an
        // unfinished line stays buffered for the next call.
        if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        if (!fill(deadline)) return "";
    }
}

std::string Process::readAll(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (fill(deadline)) {
    }
    return std::exchange(buffered_, {});
}

int Process::wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the pid may be reused by the system, so forget it before kill() or the
            // destructor could signal a stranger.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // On timeout the process is left running and can be waited for again.
        if (msLeft(deadline) == 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Process::kill() {
    stopPid(pid_);
    pid_ = -1;
}

bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv).status == 0;
}

namespace {

int countEntries(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr) return -1;
    int n = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') n++;
    }
    closedir(d);
    // Listing /proc/self/fd opens a descriptor that shows up in the list, so 5 entries mean 4
    // descriptors open before the call.
    return n - (std::strcmp(dir, "/proc/self/fd") == 0 ? 1 : 0);  // the directory's own fd
}

}  // namespace

int CountFds() {
    return countEntries("/proc/self/fd");
}
int CountThreads() {
    return countEntries("/proc/self/task");
}

}  // namespace testsupport::x11
