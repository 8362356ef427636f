/*
 * Turns a key code and modifier state into a key symbol, using tables read from the X server.
 * loadKeymap() fills the symbol table first and then calls setModifiers(), which looks symbols up
 * in that table to learn which state bits act as Num Lock and Mode_switch and how Lock behaves.
 * lookup() then works from this cached state without asking the server.
 */
#include "ui/native/x11_keymap_p.hpp"

#include <cstdlib>

#include "ui/native/keysym.hpp"
#include "ui/native/x11_errors_p.hpp"

namespace ui::native {

uint32_t x11Keymap::sym(int code, int col) const {
    if (code < minKeycode || col < 0 || col >= perCode) return 0;
    const size_t i = size_t(code - minKeycode) * size_t(perCode) + size_t(col);
    return i < syms.size() ? syms[i] : 0;
}

uint32_t x11Keymap::lookup(uint8_t code, uint32_t state) const {
    int col = 0;
    // Columns 0 and 1 form the first group, 2 and 3 the second. Mode_switch selects the second
    // group if the key has a symbol there.
    if ((state & modeSwitch) != 0 && (sym(code, 2) != 0 || sym(code, 3) != 0)) col = 2;
    uint32_t first = sym(code, col);
    uint32_t second = sym(code, col + 1);
    // A key with one symbol gets its shifted form by case conversion: 0x61 (a) alone becomes the
    // pair 0x61 and 0x41. A symbol without case fills both places.
    if (second == 0) {
        const CasePair c = convertCase(first);
        if (c.lower != c.upper) {
            first = c.lower;
            second = c.upper;
        } else {
            second = first;
        }
    }
    const bool shift = (state & x11ShiftMask) != 0;
    const bool lock = (state & x11LockMask) != 0;
    // For second symbols in this range Num Lock reverses Shift: unshifted gives the second symbol,
    // shifted the first.
    if ((state & numLock) != 0 && second >= 0xFF80 && second <= 0xFFBD) {
        return shift || (lock && lockIsShift) ? first : second;
    }
    if (!shift) {
        if (!lock) return first;
        if (lockIsCaps) return convertCase(first).upper;
        return lockIsShift ? second : first;
    }
    if (lock && lockIsCaps) return convertCase(second).upper;
    return second;
}

// Row r of the table belongs to state bit 1 << r, so a match in row 4 gives the mask 0x10. Needs
// syms, minKeycode and perCode to be set already, since sym() reads them.
void x11Keymap::setModifiers(const std::vector<uint8_t>& codes, int perModifier) {
    numLock = modeSwitch = 0;
    lockIsCaps = lockIsShift = false;
    for (int row = 0; row < 8; row++) {
        for (int k = 0; k < perModifier; k++) {
            const size_t i = size_t(row * perModifier + k);
            if (i >= codes.size() || codes[i] == 0) continue;
            for (int col = 0; col < perCode; col++) {
                const uint32_t s = sym(codes[i], col);
                if (row == 1) {
                    if (s == 0xFFE5) lockIsCaps = true;
                    if (s == 0xFFE6) lockIsShift = true;
                } else if (row >= 3) {
                    if (s == 0xFF7F) numLock = uint16_t(1u << row);
                    if (s == 0xFF7E) modeSwitch = uint16_t(1u << row);
                }
            }
        }
    }
}

common::Error loadKeymap(xcb_connection_t* conn, x11Keymap& map) {
    const xcb_setup_t* setup = xcb_get_setup(conn);
    const int lo = setup->min_keycode, hi = setup->max_keycode;
    // Both requests go out before either reply is awaited, which saves a round trip.
    auto kc = xcb_get_keyboard_mapping(conn, uint8_t(lo), uint8_t(hi - lo + 1));
    auto mc = xcb_get_modifier_mapping(conn);
    xcb_generic_error_t* err = nullptr;
    xcb_get_keyboard_mapping_reply_t* kr = xcb_get_keyboard_mapping_reply(conn, kc, &err);
    if (kr == nullptr) {
        // The second reply is still collected and freed, or it would stay queued in the
        // connection.
        free(xcb_get_modifier_mapping_reply(conn, mc, nullptr));
        return x11ReplyError(conn, err);
    }
    map.minKeycode = lo;
    map.perCode = kr->keysyms_per_keycode;
    const xcb_keysym_t* ks = xcb_get_keyboard_mapping_keysyms(kr);
    map.syms.assign(ks, ks + xcb_get_keyboard_mapping_keysyms_length(kr));
    free(kr);
    xcb_get_modifier_mapping_reply_t* mr = xcb_get_modifier_mapping_reply(conn, mc, &err);
    if (mr == nullptr) return x11ReplyError(conn, err);
    const uint8_t* codes = xcb_get_modifier_mapping_keycodes(mr);
    map.setModifiers(
        std::vector<uint8_t>(codes, codes + xcb_get_modifier_mapping_keycodes_length(mr)),
        mr->keycodes_per_modifier);
    free(mr);
    return {};
}

}  // namespace ui::native
