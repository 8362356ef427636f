// Text for the panel: faces of the embedded fonts, process-wide measuring in
// logical units, the typed-number pattern and the text-line reader.
#pragma once

#include <compare>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

#include "fontstore/font.hpp"

namespace panelkit {

// A face by logical text size and weight.
struct faceKey {
    double size = 0;
    bool bold = false;
    friend auto operator<=>(const faceKey&, const faceKey&) = default;
};

// A face of the bold or regular embedded font at `size` pixels, hinting off.
// The font pair is parsed on first use; a font that does not parse raises
// common::Panic on every call.
std::unique_ptr<fontstore::Face> newFace(bool bold, double size);

// The advance width of a string in logical units. Safe from any thread: the
// logical-size faces are cached for the process under their own mutex.
double textWidth(bool bold, std::string_view s, double size);

// The leading number of a typed value: optional sign, digits with a point or
// comma as decimal separator, optional exponent.
extern const std::regex numberText;

enum Tone : int { TonePlain = 0, ToneQuiet = 1, ToneError = 2 };

// The first line of a text: white space trimmed, everything from the first
// line feed on dropped, trimmed again.
std::string firstLine(std::string_view s);

// A line of status text that its owner supplies on demand.
struct textLine {
    std::function<std::pair<std::string, Tone>()> line;

    // The first line of what `line` gives, with its tone; empty and plain
    // without a callable.
    std::pair<std::string, Tone> read() const;
};

}  // namespace panelkit
