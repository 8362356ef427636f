// The saturator's editor: the class name as title, a choice for the
// coefficient count on the left and a dial for the transition on the right.
#pragma once

#include <array>

#include "panelkit/panel.hpp"

namespace morvane {

class processor;

inline constexpr int editorWidth = 300;
inline constexpr int editorHeight = 158;
inline constexpr double rowY = 93;
inline constexpr double countLabelX = 14;
inline constexpr double countX = 124;
inline constexpr double countY = 81;
inline constexpr double countW = 72;
inline constexpr double transitionX = 250;

// The coefficient counts the choice offers, in list order.
inline constexpr std::array<double, 12> counts{1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32};

// What the choice shows for a normalised "Number of Coeffs": the count the
// filters actually use, normalised.
double shownCount(double normalized);

// What the dial shows for a normalised "Transition": 0.01 while the block
// variant holds the transition there after a count edit.
double shownTransition(const processor& p, double normalized);

// The editor's layout over the processor's own parameters.
panelkit::Layout editorLayout(const processor& p);

}  // namespace morvane
