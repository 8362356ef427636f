// The plug view and the host objects it talks to: IPlugFrame, IRunLoop and
// the timer and event handlers a run loop calls.
#pragma once

#include "vst3/base.hpp"

namespace vst3 {

// Declares the tables through which a host and a plug-in's editor call each other. The host drives
// the view, hands it a frame through setFrame, and the view asks that frame for a new size through
// resizeView. On Linux the view registers handlers with the run loop, which then calls them back
// when a timer is due or a descriptor is ready. The slot order in each table is the binary
// contract.
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

// Holds edges, not a width and height: left 10 and right 410 describe a view 400 wide.
struct ViewRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct IPlugViewVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*isPlatformTypeSupported)(void* self, FIDString type);
    tresult (*attached)(void* self, void* parent, FIDString type);
    tresult (*removed)(void* self);
    tresult (*onWheel)(void* self, float distance);
    tresult (*onKeyDown)(void* self, TChar key, int16_t keyCode, int16_t modifiers);
    tresult (*onKeyUp)(void* self, TChar key, int16_t keyCode, int16_t modifiers);
    tresult (*getSize)(void* self, ViewRect* size);
    tresult (*onSize)(void* self, ViewRect* newSize);
    tresult (*onFocus)(void* self, TBool state);
    tresult (*setFrame)(void* self, void* frame);
    tresult (*canResize)(void* self);
    // The rectangle goes both ways: the view may change it in place to the nearest size it
    // accepts.
    tresult (*checkSizeConstraint)(void* self, ViewRect* rect);
};
struct IPlugView {
    const IPlugViewVtbl* lpVtbl;
};

// A separate interface with its own table, so a view that offers it needs a second table pointer
// inside its object.
struct IPlugViewContentScaleSupportVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*setContentScaleFactor)(void* self, float factor);
};
struct IPlugViewContentScaleSupport {
    const IPlugViewContentScaleSupportVtbl* lpVtbl;
};

struct IPlugFrameVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*resizeView)(void* self, void* view, ViewRect* newSize);
};
struct IPlugFrame {
    const IPlugFrameVtbl* lpVtbl;
};

struct ITimerHandlerVtbl {
    VST3_FUNKNOWN_SLOTS;
    // Returns nothing, so a handler has no way to report a failure to the run loop.
    void (*onTimer)(void* self);
};
struct ITimerHandler {
    const ITimerHandlerVtbl* lpVtbl;
};

struct IEventHandlerVtbl {
    VST3_FUNKNOWN_SLOTS;
    void (*onFDIsSet)(void* self, int fd);
};
struct IEventHandler {
    const IEventHandlerVtbl* lpVtbl;
};

struct IRunLoopVtbl {
    VST3_FUNKNOWN_SLOTS;
    tresult (*registerEventHandler)(void* self, void* handler, int fd);
    // Only the handler identifies the registration, so pass the same pointer that was registered.
    tresult (*unregisterEventHandler)(void* self, void* handler);
    tresult (*registerTimer)(void* self, void* handler, uint64_t milliseconds);
    tresult (*unregisterTimer)(void* self, void* handler);
};
struct IRunLoop {
    const IRunLoopVtbl* lpVtbl;
};

inline constexpr Uid kIPlugViewIid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid kIPlugFrameIid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid kIPlugViewContentScaleSupportIid =
    MakeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid kIRunLoopIid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid kITimerHandlerIid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr Uid kIEventHandlerIid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

}  // namespace vst3
