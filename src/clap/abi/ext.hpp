// The CLAP extensions this plug-in offers or asks its host for, with their
// identifiers: audio ports, parameters, latency, state, GUI, timers, file
// descriptors, thread check and log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "clap/abi/core.hpp"

namespace clap {

// These strings are passed to get_extension. One id can name two tables: kExtParams asked of the
// plug-in yields PluginParams, asked of the host HostParams, so the cast depends on which side was
// asked.
inline constexpr const char* kExtAudioPorts = "clap.audio-ports";
inline constexpr const char* kExtParams = "clap.params";
inline constexpr const char* kExtLatency = "clap.latency";
inline constexpr const char* kExtState = "clap.state";
inline constexpr const char* kExtGui = "clap.gui";
inline constexpr const char* kExtTimerSupport = "clap.timer-support";
inline constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";
inline constexpr const char* kExtThreadCheck = "clap.thread-check";
inline constexpr const char* kExtLog = "clap.log";
inline constexpr const char* kPortStereo = "stereo";
// The name hosts use for X11. The editor views answer to a different string, kX11Platform in
// gui.cpp, and the two must not be swapped.
inline constexpr const char* kWindowApiX11 = "x11";

extern "C" {

// Audio ports.
enum : uint32_t { kAudioPortIsMain = 1 };

// The caller provides the record and the plug-in fills it in. The name is stored in place and not
// pointed to, so it has to fit in 255 characters and a terminator.
struct AudioPortInfo {
    Id id;
    char name[kNameSize];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // Id of the port on the other side that may share its buffer with this one, or kInvalidId when
    // there is none.
    Id in_place_pair;
};

struct PluginAudioPorts {
    uint32_t (*count)(const Plugin* plugin, bool is_input);
    bool (*get)(const Plugin* plugin, uint32_t index, bool is_input, AudioPortInfo* info);
};

// Parameters.
enum : uint32_t {
    // Bits to be combined: a stepped, automatable bypass switch carries 1 + 16 + 32 = 49. The
    // values have gaps, so they can't be derived from their position in the list.
    kParamIsStepped = 1,
    kParamIsHidden = 4,
    kParamIsReadonly = 8,
    kParamIsBypass = 16,
    kParamIsAutomatable = 32,
    kParamIsModulatable = 1024,
    kParamRequiresProcess = 32768,
};

// Also bits: a change of both values and their text is reported as 1 + 2 = 3.
enum : uint32_t {
    kParamRescanValues = 1,
    kParamRescanText = 2,
    kParamRescanInfo = 4,
    kParamRescanAll = 8,
};

struct ParamInfo {
    Id id;
    uint32_t flags;
    // Comes back in EventParamValue::cookie, which lets the plug-in reach the parameter without a
    // lookup by id.
    void* cookie;
    char name[kNameSize];
    char module[kPathSize];
    double min_value;
    double max_value;
    double default_value;
};

// Two ways of addressing meet here: get_info takes a position below count(), while the other calls
// take the Id that get_info reported. The two need not be equal.
struct PluginParams {
    uint32_t (*count)(const Plugin* plugin);
    bool (*get_info)(const Plugin* plugin, uint32_t index, ParamInfo* info);
    bool (*get_value)(const Plugin* plugin, Id id, double* value);
    // The buffer is the caller's and capacity includes the terminator, so at most capacity - 1
    // characters of text fit.
    bool (*value_to_text)(const Plugin* plugin, Id id, double value, char* buffer,
                          uint32_t capacity);
    bool (*text_to_value)(const Plugin* plugin, Id id, const char* text, double* value);
    // Carries parameter events in both directions without a process call, so changes still get
    // through while no audio is running.
    void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

struct HostParams {
    void (*rescan)(const Host* host, uint32_t flags);
    void (*clear)(const Host* host, Id id, uint32_t flags);
    void (*request_flush)(const Host* host);
};

// Latency.
struct PluginLatency {
    uint32_t (*get)(const Plugin* plugin);
};

struct HostLatency {
    void (*changed)(const Host* host);
};

// State.
struct PluginState {
    bool (*save)(const Plugin* plugin, const OStream* stream);
    bool (*load)(const Plugin* plugin, const IStream* stream);
};

struct HostState {
    void (*mark_dirty)(const Host* host);
};

// GUI.
struct Window {
    const char* api;
    union {
        // Has the width of an Xlib window id, 8 bytes on this platform, the same as ptr.
        unsigned long x11;
        void* ptr;
    };
};

// The three flags take bytes 0 to 2, and one byte of padding puts the first ratio number at 4.
struct GuiResizeHints {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// A host creates the GUI first, may then set the scale and read the size, and embeds it with
// set_parent before show. The order matters to gui.cpp: a scale set before embedding changes the
// size the host reads, and the view opens at that size.
struct PluginGui {
    bool (*is_api_supported)(const Plugin* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const Plugin* plugin, const char** api, bool* is_floating);
    bool (*create)(const Plugin* plugin, const char* api, bool is_floating);
    void (*destroy)(const Plugin* plugin);
    bool (*set_scale)(const Plugin* plugin, double scale);
    bool (*get_size)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const Plugin* plugin);
    bool (*get_resize_hints)(const Plugin* plugin, GuiResizeHints* hints);
    // Both numbers are input and output: the host offers a size and gets back one the editor
    // accepts. Nothing is resized until set_size.
    bool (*adjust_size)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const Plugin* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const Plugin* plugin, const Window* window);
    // Meant for floating windows, as is suggest_title; an embedded editor gets its window through
    // set_parent.
    bool (*set_transient)(const Plugin* plugin, const Window* window);
    void (*suggest_title)(const Plugin* plugin, const char* title);
    bool (*show)(const Plugin* plugin);
    bool (*hide)(const Plugin* plugin);
};

struct HostGui {
    void (*resize_hints_changed)(const Host* host);
    // True means the host took the request. gui.cpp then resizes its view itself and does not wait
    // for a set_size call.
    bool (*request_resize)(const Host* host, uint32_t width, uint32_t height);
    bool (*request_show)(const Host* host);
    bool (*request_hide)(const Host* host);
    void (*closed)(const Host* host, bool was_destroyed);
};

// Timers and file descriptors of the host's main-thread loop.
struct PluginTimerSupport {
    void (*on_timer)(const Plugin* plugin, Id timer_id);
};

// Periods are whole milliseconds, so a finer interval has to be rounded before it is passed. The
// host picks the id, writes it to timer_id and passes it to on_timer, the one link between a tick
// and its timer.
struct HostTimerSupport {
    bool (*register_timer)(const Host* host, uint32_t period_ms, Id* timer_id);
    bool (*unregister_timer)(const Host* host, Id timer_id);
};

// Bits, used both for what to watch and for what has happened; gui.cpp registers for kFdRead
// alone.
enum : uint32_t { kFdRead = 1, kFdWrite = 2, kFdError = 4 };

struct PluginPosixFdSupport {
    void (*on_fd)(const Plugin* plugin, int fd, uint32_t flags);
};

// Keyed by the descriptor number itself. Unregister before the descriptor is closed, as the system
// may give the same number to another file.
struct HostPosixFdSupport {
    bool (*register_fd)(const Host* host, int fd, uint32_t flags);
    bool (*modify_fd)(const Host* host, int fd, uint32_t flags);
    bool (*unregister_fd)(const Host* host, int fd);
};

// Host-only extensions.
struct HostThreadCheck {
    bool (*is_main_thread)(const Host* host);
    bool (*is_audio_thread)(const Host* host);
};

// Consecutive levels and not bits, so they must not be combined.
enum : int32_t {
    kLogDebug = 0,
    kLogInfo = 1,
    kLogWarning = 2,
    kLogError = 3,
    kLogFatal = 4,
    kLogHostMisbehaving = 5,
};

struct HostLog {
    void (*log)(const Host* host, int32_t severity, const char* message);
};

}  // extern "C"

// port_type is a pointer and needs offset 272 although channel_count ends at 268; the closing Id
// ends at 284 and four bytes of tail padding make 288.
static_assert(sizeof(AudioPortInfo) == 288 && alignof(AudioPortInfo) == 8);
static_assert(offsetof(AudioPortInfo, name) == 4 && offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channel_count) == 264 &&
              offsetof(AudioPortInfo, port_type) == 272 &&
              offsetof(AudioPortInfo, in_place_pair) == 280);
static_assert(sizeof(PluginAudioPorts) == 16);
// 16 bytes before the name, 256 + 1024 of text and three doubles: 1296 + 24 = 1320.
static_assert(sizeof(ParamInfo) == 1320 && alignof(ParamInfo) == 8);
static_assert(offsetof(ParamInfo, flags) == 4 && offsetof(ParamInfo, cookie) == 8 &&
              offsetof(ParamInfo, name) == 16 && offsetof(ParamInfo, module) == 272 &&
              offsetof(ParamInfo, min_value) == 1296 && offsetof(ParamInfo, max_value) == 1304 &&
              offsetof(ParamInfo, default_value) == 1312);
static_assert(sizeof(PluginParams) == 48 && offsetof(PluginParams, flush) == 40);
static_assert(sizeof(HostParams) == 24 && offsetof(HostParams, request_flush) == 16);
static_assert(sizeof(PluginLatency) == 8 && sizeof(HostLatency) == 8);
static_assert(sizeof(PluginState) == 16 && offsetof(PluginState, load) == 8);
static_assert(sizeof(HostState) == 8);
static_assert(sizeof(Window) == 16 && alignof(Window) == 8 && offsetof(Window, x11) == 8);
static_assert(sizeof(GuiResizeHints) == 12 && alignof(GuiResizeHints) == 4);
static_assert(offsetof(GuiResizeHints, preserve_aspect_ratio) == 2 &&
              offsetof(GuiResizeHints, aspect_ratio_width) == 4 &&
              offsetof(GuiResizeHints, aspect_ratio_height) == 8);
// Fifteen function pointers of 8 bytes; the offsets checked in between catch two groups that trade
// places without changing the total.
static_assert(sizeof(PluginGui) == 120 && offsetof(PluginGui, set_scale) == 32 &&
              offsetof(PluginGui, set_parent) == 80 && offsetof(PluginGui, hide) == 112);
static_assert(sizeof(HostGui) == 40 && offsetof(HostGui, closed) == 32);
static_assert(sizeof(PluginTimerSupport) == 8 && sizeof(HostTimerSupport) == 16);
static_assert(sizeof(PluginPosixFdSupport) == 8 && sizeof(HostPosixFdSupport) == 24);
static_assert(offsetof(HostPosixFdSupport, unregister_fd) == 16);
static_assert(sizeof(HostThreadCheck) == 16 && offsetof(HostThreadCheck, is_audio_thread) == 8);
static_assert(sizeof(HostLog) == 8);
// The X11 window travels as unsigned long and descriptors as int, so a platform with a 32-bit long
// stops the build here.
static_assert(sizeof(unsigned long) == 8 && sizeof(int) == 4);

}  // namespace clap
