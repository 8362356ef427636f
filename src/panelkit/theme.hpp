// The panel's colours.
#pragma once

#include <cstdint>

namespace panelkit {

// A straight (not premultiplied) 8-bit colour.
struct RGBA {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

inline constexpr RGBA colorBackground{29, 29, 31, 255};
inline constexpr RGBA colorBody{50, 50, 54, 255};
inline constexpr RGBA colorBorder{67, 67, 72, 255};
inline constexpr RGBA colorTrack{60, 60, 65, 255};
inline constexpr RGBA colorAccent{242, 169, 59, 255};
inline constexpr RGBA colorOnAccent{29, 29, 31, 255};
inline constexpr RGBA colorText{243, 241, 236, 255};
inline constexpr RGBA colorLabel{185, 182, 174, 255};
inline constexpr RGBA colorQuiet{125, 123, 118, 255};
inline constexpr RGBA colorPlot{21, 21, 22, 255};
inline constexpr RGBA colorGrid{44, 44, 47, 255};
inline constexpr RGBA colorSecond{98, 176, 220, 255};
inline constexpr RGBA colorError{232, 96, 76, 255};

// The opaque colour t of the way from a to b; each channel rounds half up.
RGBA mix(RGBA a, RGBA b, double t);

}  // namespace panelkit
