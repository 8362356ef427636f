// The server's keyboard mapping and the core protocol's choice of a key symbol.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "common/error.hpp"

namespace ui::native {

inline constexpr uint32_t x11ShiftMask = XCB_MOD_MASK_SHIFT;
inline constexpr uint32_t x11LockMask = XCB_MOD_MASK_LOCK;
inline constexpr uint32_t x11ControlMask = XCB_MOD_MASK_CONTROL;

struct x11Keymap {
    int minKeycode = 0;
    int perCode = 0;
    std::vector<uint32_t> syms;
    uint16_t numLock = 0;
    uint16_t modeSwitch = 0;
    bool lockIsCaps = false;
    bool lockIsShift = false;

    // The symbol of a key code under a modifier state.
    uint32_t lookup(uint8_t code, uint32_t state) const;
    // Symbol `col` of `code`, 0 (NoSymbol) outside the table.
    uint32_t sym(int code, int col) const;
    // Finds the lock and Num_Lock/Mode_switch roles from the eight modifier rows.
    void setModifiers(const std::vector<uint8_t>& codes, int perModifier);
};

// Reads the keyboard and modifier mappings; on error `map` keeps what was read before.
common::Error loadKeymap(xcb_connection_t* conn, x11Keymap& map);

}  // namespace ui::native
