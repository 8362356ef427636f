// The CLAP 1.x binary interface on x86-64 Linux: entry, factory, plug-in and
// host objects, the process call, events, event lists and streams. Only
// layouts matter to a host, so the names are this project's own; every record
// is checked against the published sizes and offsets below.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

using Id = uint32_t;
// startTimer in gui.cpp puts this value in its id before asking the host for a timer, so a host
// that reports success without writing an id is still caught.
inline constexpr Id kInvalidId = 0xFFFFFFFFu;
// Sizes the char arrays inside AudioPortInfo and ParamInfo, so a change here moves the fields
// behind them: in ParamInfo, name starts at 16 and module therefore at 16 + 256 = 272.
inline constexpr uint32_t kNameSize = 256;
inline constexpr uint32_t kPathSize = 1024;
// Event type numbers have meaning within one space, so a reader has to match space_id with this
// before it looks at type.
inline constexpr uint16_t kCoreEventSpace = 0;

extern "C" {

// Twelve bytes with 4-byte alignment. A record that starts with a Version and goes on with a
// pointer gets four bytes of padding, which is why those pointers begin at offset 16 and not 12.
struct Version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// The revision this layer follows; any 1.x host and plug-in interoperate.
inline constexpr Version kVersion{1, 2, 10};
// Looks at the major number alone: 1.0.0 passes and 0.26.0 fails, while minor and revision play no
// part.
inline constexpr bool Compatible(const Version& v) {
    return v.major >= 1;
}

struct PluginEntry {
    Version clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)();
    // The result is untyped because the id decides what it points to; for kPluginFactoryId the
    // host casts it to PluginFactory.
    const void* (*get_factory)(const char* factory_id);
};

// Declared ahead because the factory and plug-in tables point to these records before their
// layouts are given.
struct Host;
struct Plugin;
struct Process;

// The descriptor owns none of its text. Whoever fills it must keep the strings alive as long as a
// host may read them; entry.cpp stores them next to the descriptor for that reason.
struct PluginDescriptor {
    Version clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // There is no count: a reader walks the array until it meets a null pointer, so the last
    // element must be null.
    const char* const* features;
};

struct PluginFactory {
    uint32_t (*get_plugin_count)(const PluginFactory* factory);
    const PluginDescriptor* (*get_plugin_descriptor)(const PluginFactory* factory, uint32_t index);
    const Plugin* (*create_plugin)(const PluginFactory* factory, const Host* host,
                                   const char* plugin_id);
};

// An object in C form: the caller passes the record itself as first argument to its functions, and
// plugin_data leads the implementation back to its own object. The order of the members is the
// contract, so none may be moved or inserted.
struct Plugin {
    const PluginDescriptor* desc;
    void* plugin_data;
    bool (*init)(const Plugin* plugin);
    void (*destroy)(const Plugin* plugin);
    bool (*activate)(const Plugin* plugin, double sample_rate, uint32_t min_frames,
                     uint32_t max_frames);
    void (*deactivate)(const Plugin* plugin);
    bool (*start_processing)(const Plugin* plugin);
    void (*stop_processing)(const Plugin* plugin);
    void (*reset)(const Plugin* plugin);
    // Returns one of the kProcess values below, as a plain 32-bit integer so that its width does
    // not depend on an enum's underlying type.
    int32_t (*process)(const Plugin* plugin, const Process* process);
    const void* (*get_extension)(const Plugin* plugin, const char* id);
    void (*on_main_thread)(const Plugin* plugin);
};

struct Host {
    Version clap_version;
    // Belongs to the host; a plug-in hands back the Host pointer and leaves this field alone.
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const Host* host, const char* extension_id);
    void (*request_restart)(const Host* host);
    void (*request_process)(const Host* host);
    void (*request_callback)(const Host* host);
};

// Events.
struct EventHeader {
    // Counts the whole event with its header, 56 for an EventParamValue, so a receiver can copy or
    // skip an event whose type it does not know.
    uint32_t size;
    // Offset in frames from the start of the block being processed.
    uint32_t time;
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

enum : uint16_t {
    kEventParamValue = 5,
    kEventParamMod = 6,
    kEventParamGestureBegin = 7,
    kEventParamGestureEnd = 8,
    kEventTransport = 9,
};

enum : uint32_t {
    kEventIsLive = 1,
    kEventDontRecord = 2,
};

// Follows the header directly, so a pointer to the header can be cast to this type once space and
// type match. The key ends at byte 42 and the double needs 8-byte alignment, which leaves six
// bytes of padding before value at 48.
struct EventParamValue {
    EventHeader header;
    Id param_id;
    // The pointer the plug-in gave in ParamInfo::cookie, or null; code that uses it needs param_id
    // as a fallback.
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};

struct EventParamGesture {
    EventHeader header;
    Id param_id;
};

struct EventTransport {
    EventHeader header;
    uint32_t flags;
    // Beat positions are fixed-point numbers scaled by 2^31, so beat 4 is stored as 8589934592;
    // the positions in seconds use the same scale.
    int64_t song_pos_beats;
    int64_t song_pos_seconds;
    double tempo;
    double tempo_inc;
    int64_t loop_start_beats;
    int64_t loop_end_beats;
    int64_t loop_start_seconds;
    int64_t loop_end_seconds;
    int64_t bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

// A list reached through functions, so the host may store events as it likes. Valid indexes run
// from 0 to size() - 1, and the header returned by get has to be cast by its space and type.
struct InputEvents {
    void* ctx;
    uint32_t (*size)(const InputEvents* list);
    const EventHeader* (*get)(const InputEvents* list, uint32_t index);
};

struct OutputEvents {
    void* ctx;
    // False means the list did not take the event, so a sender that must not lose it has to keep
    // it and try again.
    bool (*try_push)(const OutputEvents* list, const EventHeader* event);
};

// Processing.
struct AudioBuffer {
    // An array of channel_count pointers, one to each channel's samples; data64 is the
    // double-precision counterpart.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // One bit per channel, bit 0 for the first: 0b10 marks the second channel as holding one
    // constant value through the block.
    uint64_t constant_mask;
};

enum : int32_t {
    kProcessError = 0,
    kProcessContinue = 1,
    kProcessContinueIfNotQuiet = 2,
    kProcessTail = 3,
    kProcessSleep = 4,
};

struct Process {
    int64_t steady_time;
    uint32_t frames_count;
    // May be null when the host has no transport to report, so test it before reading tempo or
    // position.
    const EventTransport* transport;
    const AudioBuffer* audio_inputs;
    AudioBuffer* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const InputEvents* in_events;
    const OutputEvents* out_events;
};

// Streams.
struct IStream {
    void* ctx;
    // Returns the number of bytes read, 0 at the end and a negative value on error. It may deliver
    // fewer than asked for, so a reader loops until it has everything.
    int64_t (*read)(const IStream* stream, void* buffer, uint64_t size);
};

struct OStream {
    void* ctx;
    int64_t (*write)(const OStream* stream, const void* buffer, uint64_t size);
};

}  // extern "C"

inline constexpr const char* kPluginFactoryId = "clap.plugin-factory";

static_assert(sizeof(bool) == 1);
static_assert(sizeof(Version) == 12 && alignof(Version) == 4);
// 12 bytes of version, 4 of padding and three 8-byte pointers make 40.
static_assert(sizeof(PluginEntry) == 40 && alignof(PluginEntry) == 8);
static_assert(offsetof(PluginEntry, init) == 16 && offsetof(PluginEntry, get_factory) == 32);
static_assert(sizeof(PluginFactory) == 24);
static_assert(offsetof(PluginFactory, create_plugin) == 16);
static_assert(sizeof(PluginDescriptor) == 88 && alignof(PluginDescriptor) == 8);
static_assert(offsetof(PluginDescriptor, id) == 16 && offsetof(PluginDescriptor, version) == 64 &&
              offsetof(PluginDescriptor, features) == 80);
static_assert(sizeof(Plugin) == 96 && alignof(Plugin) == 8);
static_assert(offsetof(Plugin, init) == 16 && offsetof(Plugin, activate) == 32 &&
              offsetof(Plugin, process) == 72 && offsetof(Plugin, on_main_thread) == 88);
static_assert(sizeof(Host) == 88 && alignof(Host) == 8);
static_assert(offsetof(Host, host_data) == 16 && offsetof(Host, version) == 48 &&
              offsetof(Host, get_extension) == 56 && offsetof(Host, request_callback) == 80);
static_assert(sizeof(EventHeader) == 16 && alignof(EventHeader) == 4);
static_assert(offsetof(EventHeader, time) == 4 && offsetof(EventHeader, space_id) == 8 &&
              offsetof(EventHeader, type) == 10 && offsetof(EventHeader, flags) == 12);
static_assert(sizeof(EventParamValue) == 56 && alignof(EventParamValue) == 8);
static_assert(offsetof(EventParamValue, param_id) == 16 &&
              offsetof(EventParamValue, cookie) == 24 && offsetof(EventParamValue, note_id) == 32 &&
              offsetof(EventParamValue, port_index) == 36 &&
              offsetof(EventParamValue, channel) == 38 && offsetof(EventParamValue, key) == 40 &&
              offsetof(EventParamValue, value) == 48);
// Stays at 20 with no tail padding, as nothing in it needs more than 4-byte alignment.
static_assert(sizeof(EventParamGesture) == 20 && alignof(EventParamGesture) == 4);
static_assert(offsetof(EventParamGesture, param_id) == 16);
// The header and flags end at 20; padding up to 24 aligns the 64-bit positions, and the run of
// eight-byte fields then puts tempo at 40 and bar_start at 88.
static_assert(sizeof(EventTransport) == 104 && alignof(EventTransport) == 8);
static_assert(offsetof(EventTransport, flags) == 16 && offsetof(EventTransport, tempo) == 40 &&
              offsetof(EventTransport, bar_start) == 88 &&
              offsetof(EventTransport, bar_number) == 96 &&
              offsetof(EventTransport, tsig_denom) == 102);
static_assert(sizeof(InputEvents) == 24 && offsetof(InputEvents, get) == 16);
static_assert(sizeof(OutputEvents) == 16 && offsetof(OutputEvents, try_push) == 8);
static_assert(sizeof(AudioBuffer) == 32 && alignof(AudioBuffer) == 8);
static_assert(offsetof(AudioBuffer, channel_count) == 16 && offsetof(AudioBuffer, latency) == 20 &&
              offsetof(AudioBuffer, constant_mask) == 24);
static_assert(sizeof(Process) == 64 && alignof(Process) == 8);
static_assert(offsetof(Process, frames_count) == 8 && offsetof(Process, transport) == 16 &&
              offsetof(Process, audio_inputs) == 24 && offsetof(Process, audio_outputs) == 32 &&
              offsetof(Process, audio_inputs_count) == 40 &&
              offsetof(Process, audio_outputs_count) == 44 && offsetof(Process, in_events) == 48 &&
              offsetof(Process, out_events) == 56);
static_assert(sizeof(IStream) == 16 && offsetof(IStream, read) == 8);
static_assert(sizeof(OStream) == 16 && offsetof(OStream, write) == 8);

}  // namespace clap
