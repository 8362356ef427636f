// The platform-neutral input event of a native window and its value types.
#pragma once

#include <cstdint>
#include <string>

namespace ui::native {

struct Size {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle of an image, in pixels.
struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// What a window selects; the X11 backend only tells an empty mask from a non-empty one.
using InputMask = uint32_t;
inline constexpr InputMask InputHover = 1;
inline constexpr InputMask InputKeyboard = 2;
inline constexpr InputMask InputKeyEquivalents = 4;

enum EventKind : uint8_t {
    EventNone = 0,
    EventExpose = 1,
    EventPointerDown = 2,
    EventPointerUp = 3,
    EventPointerMove = 4,
    EventPointerEnter = 5,
    EventPointerLeave = 6,
    EventWheel = 7,
    EventKeyDown = 8,
    EventKeyUp = 9,
    EventKeyEquivalent = 10,
    EventFocusIn = 11,
    EventFocusOut = 12,
    EventCaptureLost = 13,
    EventClipboard = 14,
    EventBackingChanged = 15,
    EventDestroyed = 16,
};

enum Button : uint8_t {
    ButtonNone = 0,
    ButtonLeft = 1,
    ButtonMiddle = 2,
    ButtonRight = 3,
    ButtonX1 = 4,
    ButtonX2 = 5,
};

// Modifier bits of `Event::Mods`.
using Modifiers = uint16_t;
inline constexpr Modifiers ModShift = 1;
inline constexpr Modifiers ModControl = 2;
inline constexpr Modifiers ModAlt = 4;
inline constexpr Modifiers ModMeta = 8;
inline constexpr Modifiers ModCapsLock = 16;

enum Key : uint8_t {
    KeyNone = 0,
    KeyLeft = 1,
    KeyRight = 2,
    KeyUp = 3,
    KeyDown = 4,
    KeyHome = 5,
    KeyEnd = 6,
    KeyPageUp = 7,
    KeyPageDown = 8,
    KeyTab = 9,
    KeyBackTab = 10,
    KeyEnter = 11,
    KeyEscape = 12,
    KeyBackspace = 13,
    KeyDelete = 14,
    KeyInsert = 15,
    KeySpace = 16,
    KeyF1 = 17,
    KeyF12 = 28,
};

// One input event, passed by value. Positions are in the window's pixels.
struct Event {
    native::EventKind Kind = EventNone;
    double X = 0;
    double Y = 0;
    native::Button Button = ButtonNone;
    uint32_t Buttons = 0;  // bit 1 << n for each of buttons 1 to 3 held
    int Clicks = 0;
    Modifiers Mods = 0;
    double WheelX = 0;
    double WheelY = 0;
    native::Key Key = KeyNone;
    char32_t Rune = 0;
    bool Repeat = false;
    uint32_t RawKey = 0;     // the key symbol
    uint32_t RawButton = 0;  // the X button
    uint32_t RawState = 0;   // the X modifier and button state
    std::string Text;        // clipboard text
    bool Ok = false;         // the clipboard read succeeded

    uint8_t X11Keycode() const { return keycode; }

    uint8_t keycode = 0;
};

}  // namespace ui::native
