/*
 * Turns a format text and typed arguments into a string without handing the caller's format to C's
 * printf. formatImpl walks the format, reads each specification into a Spec, takes the next
 * argument, has formatOne make the bare text for the verb and the argument's kind, and lets pad
 * apply the width. Format and ErrorfList share this walk; ErrorfList also passes a list that
 * collects the %w errors for Error::New. Mistakes in a format come out as marks inside the text,
 * so a bad message still prints. FormatShortest and Quote also stand alone and work without a
 * Spec.
 */
#include "common/format.hpp"

#include "common/utf8.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace common {

// Takes the shortest digits that read back exactly from to_chars, then lays them out again by the
// exponent. 1500 arrives as "1.5e+03" and is split into digits "15" and exp 3.
std::string FormatShortest(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci: [-]d[.ddd]e(+|-)dd
    const auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    const int exp = std::stoi(sci.substr(epos + 1));
    std::string sign;
    if (!mant.empty() && mant[0] == '-') {
        sign = "-";
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant) {
        if (c != '.') digits += c;
    }
    // 1234567 has exp 6 and prints as "1.234567e+06"; 123456 has exp 5 and stays in plain form.
    // The exponent gets at least two digits.
    if (exp < -4 || exp >= 6) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        return out + ebuf;
    }
    // For 0.00012 the digits are "12" and exp is -4, so three zeros go between the point and the
    // digits.
    if (exp < 0) return sign + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    // point counts the digits before the decimal point. 1500 has digits "15" and point 4, so two
    // zeros are added; 12.5 has digits "125" and point 2, so the text is split after "12".
    const size_t point = static_cast<size_t>(exp) + 1;
    if (digits.size() <= point) return sign + digits + std::string(point - digits.size(), '0');
    return sign + digits.substr(0, point) + "." + digits.substr(point);
}

namespace {

void appendHex(std::string& out, unsigned v, int width) {
    static const char* hex = "0123456789abcdef";
    for (int i = width - 1; i >= 0; --i) out += hex[(v >> (4 * i)) & 0xF];
}

}  // namespace

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const Rune rune = DecodeRune(text, i);
        const uint32_t r = rune.value;
        const size_t n = rune.size;
        // A byte that does not decode is shown by itself, such as \xff, and the scan moves on by
        // one byte, so a valid sequence right after it is still found.
        if (!rune.valid) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        switch (r) {
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                if (r < 0x20 || r == 0x7F) {
                    out += "\\x";
                    appendHex(out, r, 2);
                } else if (r >= 0x80 && r < 0xA0) {
                    out += "\\u";
                    appendHex(out, r, 4);
                } else {
                    out.append(text.substr(i, n));
                }
        }
        i += n;
    }
    out += '"';
    return out;
}

namespace {

// One parsed specification. A width or precision of -1 means none was given, which keeps "%.0f"
// apart from "%f".
struct Spec {
    bool minus = false, plus = false, space = false, zero = false;
    int width = -1, precision = -1;
    char verb = 0;
};

// Widths count bytes, not characters. A body already wide enough is not cut, and '-' wins over
// '0'.
void pad(std::string& out, const std::string& body, const Spec& sp) {
    const int w = sp.width;
    if (w <= 0 || static_cast<int>(body.size()) >= w) {
        out += body;
        return;
    }
    const size_t fill = static_cast<size_t>(w) - body.size();
    if (sp.minus) {
        out += body;
        out.append(fill, ' ');
    } else if (sp.zero) {
        // The sign goes ahead of the zeros: "-5" at width 4 becomes "-005".
        size_t signLen = (!body.empty() && (body[0] == '-' || body[0] == '+')) ? 1 : 0;
        out += body.substr(0, signLen);
        out.append(fill, '0');
        out += body.substr(signLen);
    } else {
        out.append(fill, ' ');
        out += body;
    }
}

// Rebuilds a printf format such as "%+.2f" for one double. The width is left out because pad
// applies it afterwards; without a precision, C's default of six applies.
std::string cFormat(const Spec& sp, char verb, double v) {
    std::string f = "%";
    if (sp.plus) f += '+';
    if (sp.space) f += ' ';
    if (sp.precision >= 0) {
        // Appended apart: GCC 12 at -O3 misreads "." + to_string(...) as an
        // overlapping copy (-Wrestrict).
        f += '.';
        f += std::to_string(sp.precision);
    }
    f += verb;
    char buf[512];
    std::snprintf(buf, sizeof buf, f.c_str(), v);
    return buf;
}

std::string intText(const FormatArg& a, int base, bool upper, const Spec& sp) {
    bool neg = false;
    uint64_t mag;
    if (a.kind() == FormatArg::Kind::Int) {
        neg = a.asInt() < 0;
        // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude
        // 9223372036854775808 does not fit the signed type.
        mag = neg ? 0 - static_cast<uint64_t>(a.asInt()) : static_cast<uint64_t>(a.asInt());
    } else {
        mag = a.asUint();
    }
    char buf[72];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, base);
    std::string digits(buf, res.ptr);
    if (upper) {
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Precision is a minimum digit count and leaves the sign out: -7 under "%.3d" gives "-007".
    if (sp.precision >= 0 && static_cast<int>(digits.size()) < sp.precision) {
        digits.insert(0, static_cast<size_t>(sp.precision) - digits.size(), '0');
    }
    if (neg) return "-" + digits;
    if (sp.plus) return "+" + digits;
    if (sp.space) return " " + digits;
    return digits;
}

std::string bad(char verb, const FormatArg& a) {
    std::string what;
    switch (a.kind()) {
        case FormatArg::Kind::Int:
            what = "int=" + std::to_string(a.asInt());
            break;
        case FormatArg::Kind::Uint:
            what = "uint=" + std::to_string(a.asUint());
            break;
        case FormatArg::Kind::Double:
            what = "float64=" + FormatShortest(a.asDouble());
            break;
        case FormatArg::Kind::Text:
            what = "string=" + std::string(a.asText());
            break;
        case FormatArg::Kind::Err:
            what = "error=" + a.asError()->message();
            break;
        case FormatArg::Kind::Bool:
            what = a.asInt() ? "bool=true" : "bool=false";
            break;
        case FormatArg::Kind::Pointer:
            what = "pointer";
            break;
    }
    return std::string("%!") + verb + "(" + what + ")";
}

// Gives the text without width padding. A verb that does not suit the argument's kind breaks out
// of the switch and ends in bad.
std::string formatOne(const Spec& sp, const FormatArg& a) {
    using K = FormatArg::Kind;
    const char verb = sp.verb;
    switch (verb) {
        case 'v':
            switch (a.kind()) {
                case K::Int:
                case K::Uint:
                    return intText(a, 10, false, sp);
                case K::Double:
                    return FormatShortest(a.asDouble());
                case K::Text:
                    return std::string(a.asText());
                case K::Err:
                    return a.asError()->message();
                case K::Bool:
                    return a.asInt() ? "true" : "false";
                case K::Pointer:
                    // A default Spec keeps signs and precision zeros from landing between "0x" and
                    // the digits.
                    return "0x" + intText(a, 16, false, Spec{});
            }
            break;
        case 'd':
            if (a.kind() == K::Int || a.kind() == K::Uint) return intText(a, 10, false, sp);
            break;
        case 'x':
        case 'X':
            if (a.kind() == K::Int || a.kind() == K::Uint) return intText(a, 16, verb == 'X', sp);
            if (a.kind() == K::Text) {
                std::string out;
                for (char c : a.asText()) {
                    char b[4];
                    std::snprintf(b, sizeof b, verb == 'X' ? "%02X" : "%02x",
                                  static_cast<unsigned char>(c));
                    out += b;
                }
                return out;
            }
            break;
        case 'c':
            if (a.kind() == K::Int || a.kind() == K::Uint) {
                // The constructors set only one of the two integer fields and leave the other 0,
                // so the OR yields whichever holds the value. It is then cut to a single byte.
                return std::string(1,
                                   static_cast<char>(a.asInt() | static_cast<int64_t>(a.asUint())));
            }
            break;
        case 'g':
        case 'G':
        case 'e':
        case 'E':
        case 'f':
        case 'F':
            if (a.kind() == K::Double) {
                const double v = a.asDouble();
                // %g follows the shortest rule only without a precision; "%.3g" goes to snprintf.
                if ((verb == 'g' || verb == 'G') && sp.precision < 0) {
                    std::string s = FormatShortest(v);
                    if (sp.plus && v >= 0 && !std::isnan(v)) s.insert(s.begin(), '+');
                    return s;
                }
                // NaN and infinities are answered before cFormat, because printf spells them "nan"
                // and "inf".
                if (std::isnan(v)) return "NaN";
                // Infinities keep their sign like the shortest forms ("+Inf").
                if (std::isinf(v)) {
                    return v > 0 ? (sp.space && !sp.plus ? " Inf" : "+Inf") : "-Inf";
                }
                // %f and %F differ only for NaN and infinities, which have returned by now.
                return cFormat(sp, verb == 'F' ? 'f' : verb, v);
            }
            break;
        case 's':
            if (a.kind() == K::Text) {
                std::string s(a.asText());
                if (sp.precision >= 0 && static_cast<int>(s.size()) > sp.precision) {
                    s.resize(static_cast<size_t>(sp.precision));
                }
                return s;
            }
            if (a.kind() == K::Err) return a.asError()->message();
            break;
        case 'q':
            if (a.kind() == K::Text) return Quote(a.asText());
            if (a.kind() == K::Err) return Quote(a.asError()->message());
            break;
        case 'w':
            if (a.kind() == K::Err) return a.asError()->message();
            break;
        case 't':
            if (a.kind() == K::Bool) return a.asInt() ? "true" : "false";
            break;
        default:
            break;
    }
    return bad(verb, a);
}

std::string formatImpl(std::string_view format, std::initializer_list<FormatArg> args,
                       std::vector<Error>* wrapped) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Spec sp;
        size_t j = i + 1;
        // Flags come in any order and may repeat. A leading 0 is taken here, so "%05d" sets zero
        // and then reads width 5. '#' is accepted without effect.
        for (; j < format.size(); ++j) {
            const char f = format[j];
            if (f == '-')
                sp.minus = true;
            else if (f == '+')
                sp.plus = true;
            else if (f == ' ')
                sp.space = true;
            else if (f == '0')
                sp.zero = true;
            else if (f == '#')
                continue;
            else
                break;
        }
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
            sp.width = (sp.width < 0 ? 0 : sp.width) * 10 + (format[j++] - '0');
        }
        if (j < format.size() && format[j] == '.') {
            sp.precision = 0;
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
                sp.precision = sp.precision * 10 + (format[j++] - '0');
            }
        }
        // The format ended inside a specification. Nothing is left to read, and arguments not yet
        // used still add the EXTRA mark below.
        if (j >= format.size()) {
            out += "%!(NOVERB)";
            break;
        }
        sp.verb = format[j];
        i = j;
        if (next == args.end()) {
            out += std::string("%!") + sp.verb + "(MISSING)";
            continue;
        }
        // Each verb uses up one argument even when the kinds do not match, so a mistake does not
        // shift the later ones.
        const FormatArg& a = *next++;
        // Stores a copy of the Error, since the argument holds only a pointer to the caller's
        // object. The list keeps the order of the %w verbs in the format.
        if (sp.verb == 'w' && wrapped != nullptr && a.kind() == FormatArg::Kind::Err) {
            wrapped->push_back(*a.asError());
        }
        pad(out, formatOne(sp, a), sp);
    }
    if (next != args.end()) {
        out += "%!(EXTRA)";
    }
    return out;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    return formatImpl(format, args, nullptr);
}

Error ErrorfList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::vector<Error> wrapped;
    std::string text = formatImpl(format, args, &wrapped);
    return Error::New(std::move(text), std::move(wrapped));
}

}  // namespace common
