/*
 * Measures text with cached font faces and reduces status text to one trimmed line.
 */
#include "panelkit/text.hpp"

#include <map>
#include <mutex>

#include "common/utf8.hpp"
#include "fontstore/fallback.hpp"

namespace panelkit {

const std::regex numberText{R"(^[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?)"};

std::unique_ptr<fontstore::Face> newFace(bool bold, double size) {
    return fontstore::Fallback()[bold ? 1 : 0].NewFace(size);
}

double textWidth(bool bold, std::string_view s, double size) {
    static std::mutex mu;
    static std::map<faceKey, std::unique_ptr<fontstore::Face>> faces;
    std::lock_guard lock(mu);
    // A new key inserts a null face; if newFace raises, the null stays and the next call tries
    // again.
    auto& face = faces[faceKey{size, bold}];
    if (face == nullptr) face = newFace(bold, size);
    // The measured width counts in 64ths of a unit.
    return face->Measure(s) / 64.0;
}

std::string firstLine(std::string_view s) {
    s = common::TrimSpace(s);
    // Without a line feed find gives npos, and substr then keeps the whole text.
    s = s.substr(0, s.find('\n'));
    return std::string(common::TrimSpace(s));
}

std::pair<std::string, Tone> textLine::read() const {
    if (!line) return {"", TonePlain};
    auto [text, tone] = line();
    return {firstLine(text), tone};
}

}  // namespace panelkit
