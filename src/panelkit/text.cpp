#include "panelkit/text.hpp"

#include <map>
#include <mutex>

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
    auto& face = faces[faceKey{size, bold}];
    if (face == nullptr) face = newFace(bold, size);
    return face->Measure(s) / 64.0;
}

namespace {

bool isSpace(char32_t r) {
    switch (r) {
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case ' ':
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return r >= 0x2000 && r <= 0x200A;
    }
}

// Trims Unicode white space from both ends.
std::string_view trimSpace(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!isSpace(fontstore::NextRune(s, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < s.size();) {
        if (!isSpace(fontstore::NextRune(s, pos))) end = pos;
    }
    return s.substr(begin, end - begin);
}

}  // namespace

std::string firstLine(std::string_view s) {
    s = trimSpace(s);
    s = s.substr(0, s.find('\n'));
    return std::string(trimSpace(s));
}

std::pair<std::string, Tone> textLine::read() const {
    if (!line) return {"", TonePlain};
    auto [text, tone] = line();
    return {firstLine(text), tone};
}

}  // namespace panelkit
