// Message formatting shared by every layer.
//
// Verbs: %v (a value's natural form), %g (doubles, shortest exact), %d, %s,
// %q (double-quoted with backslash escapes), %w (an Error's text; Errorf
// also wraps it), %x/%X, %f/%e, %c and %%. Flags '-', '0', '+', ' ', a width
// and a precision are accepted where C's printf would take them.
//
// Doubles under %v/%g print in their shortest form that reads back exactly,
// switching to exponent form below 1e-4 and from 1e+06 on ("1e+06", "1e-05",
// "NaN", "+Inf", "-Inf").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/error.hpp"

namespace common {

// One formatting argument; built implicitly from the usual value types.
class FormatArg {
  public:
    enum class Kind { Int, Uint, Double, Text, Err, Bool, Pointer };

    FormatArg(bool v) : kind_(Kind::Bool), i_(v) {}
    FormatArg(char v) : kind_(Kind::Int), i_(v) {}
    FormatArg(signed char v) : kind_(Kind::Int), i_(v) {}
    FormatArg(short v) : kind_(Kind::Int), i_(v) {}
    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned char v) : kind_(Kind::Uint), u_(v) {}
    FormatArg(unsigned short v) : kind_(Kind::Uint), u_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Uint), u_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Uint), u_(v) {}
    FormatArg(unsigned long long v) : kind_(Kind::Uint), u_(v) {}
    FormatArg(float v) : kind_(Kind::Double), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), s_(v != nullptr ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}
    FormatArg(const Error& v) : kind_(Kind::Err), e_(&v) {}
    FormatArg(const void* v) : kind_(Kind::Pointer), u_(reinterpret_cast<uintptr_t>(v)) {}

    Kind kind() const { return kind_; }
    int64_t asInt() const { return i_; }
    uint64_t asUint() const { return u_; }
    double asDouble() const { return d_; }
    std::string_view asText() const { return s_; }
    const Error* asError() const { return e_; }

  private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::string_view s_;
    const Error* e_ = nullptr;
};

// Formats `args` by `format`. Mismatched verbs print "%!v(BAD)"-style marks
// instead of failing, missing arguments "%!v(MISSING)".
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Sprintf(std::string_view format, const Args&... args) {
    return Format(format, {FormatArg(args)...});
}

// Like Sprintf, and every %w argument becomes a wrapped error of the result.
Error ErrorfList(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
Error Errorf(std::string_view format, const Args&... args) {
    return ErrorfList(format, {FormatArg(args)...});
}

// Shortest exact decimal form of a double (the %v/%g rule above).
std::string FormatShortest(double v);

// A text in double quotes with backslash escapes (the %q rule).
std::string Quote(std::string_view text);

}  // namespace common
