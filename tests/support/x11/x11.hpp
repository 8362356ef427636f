// X11 test support: an own Xvfb per test process, a host top-level window,
// pixel read-back with GetImage, and running real peers (xdotool, xclip, ...).
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport::x11 {

// Starts, once per process and depth (24 or 16), an Xvfb with a 1280x1024
// screen, and points DISPLAY at it. The servers are stopped by PID at exit.
// Returns the display name ("" and a test failure when it cannot start).
std::string UseServer(int depth = 24);

// Stops the server of `depth` now (the next UseServer starts a fresh one).
void StopServer(int depth);

// A client connection of the test itself.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return c_; }
    const xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }
    bool ok() const { return c_ != nullptr && xcb_connection_has_error(c_) == 0; }
    xcb_atom_t atom(const std::string& name);
    void sync();

    // Waits for an event that `match` accepts (others are dropped); null on timeout.
    std::unique_ptr<xcb_generic_event_t, void (*)(void*)> waitEvent(
        const std::function<bool(const xcb_generic_event_t*)>& match,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    // Children of `w` (QueryTree).
    std::vector<xcb_window_t> children(xcb_window_t w);

  private:
    xcb_connection_t* c_ = nullptr;
    const xcb_screen_t* screen_ = nullptr;
};

// Pixels of a window as read back by GetImage, with the layout to decode them.
struct Pixels {
    int width = 0;
    int height = 0;
    uint32_t red = 0, green = 0, blue = 0;
    std::vector<uint32_t> values;  // one pixel value per position, row by row

    uint32_t at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
    // The 8-bit components of the pixel at (x, y), each channel widened by bit replication.
    void rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
};

// Reads a rectangle of `w` with GetImage (ZPixmap); empty on failure.
Pixels ReadPixels(Connection& conn, xcb_window_t w, int x, int y, int width, int height);

// A top-level window of the test, playing the host's window.
class HostWindow {
  public:
    // A mapped child of the root at (x, y) with the given size and event mask.
    HostWindow(Connection& conn, int x, int y, int width, int height, uint32_t eventMask = 0);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    xcb_window_t id() const { return id_; }
    void destroy();

  private:
    Connection& conn_;
    xcb_window_t id_ = 0;
};

struct RunResult {
    int status = -1;  // exit code, or -1 when killed or not started
    std::string out;
};

// Runs a program to its end with `input` on stdin, killing it after `timeout`.
RunResult Run(const std::vector<std::string>& argv, const std::string& input = "",
              std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// A background process with its stdin and stdout on pipes; killed by PID when destroyed.
class Process {
  public:
    explicit Process(const std::vector<std::string>& argv);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool ok() const { return pid_ > 0; }
    // One line of its output without the newline; "" on timeout or end of output.
    std::string readLine(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // Everything it writes until it closes its output or `timeout` passes.
    std::string readAll(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    void write(const std::string& text);
    // Waits for the process to end by itself; its exit code, or -1 on timeout.
    int wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    void kill();

  private:
    bool fill(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
};

// Runs xdotool with the arguments; true when it succeeded.
bool Xdotool(const std::vector<std::string>& args);

// Open file descriptors and threads of this process (/proc/self/fd, /proc/self/task).
int CountFds();
int CountThreads();

}  // namespace testsupport::x11
