#include "ui/native/keysym.hpp"

namespace ui::native {

Key keysymKey(uint32_t sym) {
    if (sym >= 0xFFBE && sym <= 0xFFC9) return Key(KeyF1 + (sym - 0xFFBE));
    switch (sym) {
        case 0x20:
            return KeySpace;
        case 0xFE20:
            return KeyBackTab;
        case 0xFF08:
            return KeyBackspace;
        case 0xFF09:
            return KeyTab;
        case 0xFF0D:
        case 0xFF8D:
            return KeyEnter;
        case 0xFF1B:
            return KeyEscape;
        case 0xFF50:
        case 0xFF95:
            return KeyHome;
        case 0xFF51:
        case 0xFF96:
            return KeyLeft;
        case 0xFF52:
        case 0xFF97:
            return KeyUp;
        case 0xFF53:
        case 0xFF98:
            return KeyRight;
        case 0xFF54:
        case 0xFF99:
            return KeyDown;
        case 0xFF55:
        case 0xFF9A:
            return KeyPageUp;
        case 0xFF56:
        case 0xFF9B:
            return KeyPageDown;
        case 0xFF57:
        case 0xFF9C:
            return KeyEnd;
        case 0xFF63:
        case 0xFF9E:
            return KeyInsert;
        case 0xFFFF:
        case 0xFF9F:
            return KeyDelete;
        default:
            return KeyNone;
    }
}

char32_t keysymRune(uint32_t sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return sym;
    if (sym >= 0x1000100 && sym <= 0x110FFFF) return sym - 0x1000000;
    if (sym >= 0xFFB0 && sym <= 0xFFB9) return U'0' + (sym - 0xFFB0);
    switch (sym) {
        case 0x20AC:
            return 0x20AC;
        case 0xFF80:
            return U' ';
        case 0xFFAA:
            return U'*';
        case 0xFFAB:
            return U'+';
        case 0xFFAC:
            return U',';
        case 0xFFAD:
            return U'-';
        case 0xFFAE:
            return U'.';
        case 0xFFAF:
            return U'/';
        default:
            return 0;
    }
}

CasePair convertCase(uint32_t sym) {
    if (sym >= 0x41 && sym <= 0x5A) return {sym + 32, sym};
    if (sym >= 0x61 && sym <= 0x7A) return {sym, sym - 32};
    if (sym >= 0xC0 && sym <= 0xDE && sym != 0xD7) return {sym + 32, sym};
    if (sym >= 0xE0 && sym <= 0xFE && sym != 0xF7) return {sym, sym - 32};
    if (sym >= 0x1000041 && sym <= 0x100005A) return {sym + 32, sym};
    if (sym >= 0x1000061 && sym <= 0x100007A) return {sym, sym - 32};
    return {sym, sym};
}

}  // namespace ui::native
