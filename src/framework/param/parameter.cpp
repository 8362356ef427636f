#include "framework/param/parameter.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/format.hpp"
#include "framework/param/errors.hpp"

namespace framework::param {

namespace {

// Below this a logarithmic factor is treated as none (2^-52).
constexpr double kLogEpsilon = 2.220446049250313e-16;

double clamp01(double v) {
    return Parameter::Clamp(v);
}

}  // namespace

double Parameter::Normalize(double plain) const {
    if (std::isnan(plain)) return 0;
    if (StepCount > 0) return clamp01((plain - Min) / StepCount);
    if (!(Max > Min)) return 0;
    const double u = clamp01((plain - Min) / (Max - Min));
    if (logarithmicFactor_ > kLogEpsilon && u > 0 && u < 1) {
        return std::log1p(u * logarithmicFactor_) / logarithmicScale_;
    }
    return u;
}

double Parameter::Denormalize(double normalized) const {
    double n = std::isnan(normalized) ? 0 : clamp01(normalized);
    if (StepCount > 0) return std::round(StepCount * n) + Min;
    if (!(logarithmicFactor_ > 0)) return n * (Max - Min) + Min;
    if (n == 0) return Min;
    if (n == 1) return Max;
    if (logarithmicFactor_ > kLogEpsilon) {
        n = clamp01(std::expm1(n * logarithmicScale_) / logarithmicFactor_);
    }
    return std::min(n * (Max - Min) + Min, Max);
}

void Parameter::SetNormalized(double normalized) {
    if (!std::isfinite(normalized)) return;
    const double v = clamp01(normalized);
    // Release, not a full fence: readers need the value, not an order
    // against other stores, and the audio thread sets many per block.
    value_.store(std::bit_cast<uint64_t>(v), std::memory_order_release);
    if (Smoother* s = smoother_.load(std::memory_order_acquire)) s->SetTarget(Denormalize(v));
}

void Parameter::SetPlain(double plain) {
    if (!std::isfinite(plain)) return;
    SetNormalized(Normalize(plain));
}

double Parameter::GetNormalized() const {
    return std::bit_cast<double>(value_.load(std::memory_order_acquire));
}

std::string Parameter::FormatPlain(double plain) const {
    if (formatFunc_) return formatFunc_(plain);
    return common::Sprintf(StepCount > 0 ? "%.0f" : "%.2f", plain);
}

common::Result<double> Parameter::ParseValue(std::string_view text) const {
    common::Result<double> r = parseFunc_ ? parseFunc_(text) : ParseNumber(text);
    if (r.err) return {0, r.err};
    return {Normalize(r.value), {}};
}

namespace {

bool isDigit(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Case-insensitive ASCII prefix test.
bool hasWord(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

common::Result<double> ParseNumber(std::string_view text) {
    const auto fail = [&]() -> common::Result<double> {
        return {0, common::Errorf("%w: %q", ErrInvalidNumber, text)};
    };
    std::string_view s = text;
    bool negative = false;
    const bool signed_ = !s.empty() && (s[0] == '+' || s[0] == '-');
    if (signed_) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (hasWord(s, "inf") || hasWord(s, "infinity")) {
        const double inf = std::numeric_limits<double>::infinity();
        return {negative ? -inf : inf, {}};
    }
    if (!signed_ && hasWord(s, "nan")) return {std::numeric_limits<double>::quiet_NaN(), {}};

    const bool hex = s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    std::string_view body = hex ? s.substr(2) : s;
    // Validate the syntax and find the magnitude's rough exponent, which tells
    // an overflow from an underflow when the conversion reports out of range.
    size_t i = 0;
    int mantDigits = 0;
    long long firstDigitPos = 0;  // digits before the point, minus leading zeros
    bool seenNonZero = false, seenPoint = false;
    long long pointShift = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '.') {
            if (seenPoint) return fail();
            seenPoint = true;
            continue;
        }
        if (!isDigit(c, hex)) break;
        ++mantDigits;
        if (c != '0' && !seenNonZero) {
            seenNonZero = true;
            firstDigitPos = seenPoint ? -pointShift : 0;
        }
        if (seenPoint) {
            ++pointShift;
        } else if (seenNonZero) {
            ++firstDigitPos;
        }
    }
    if (mantDigits == 0) return fail();
    long long exponent = 0;
    const bool needExp = hex;
    if (i < body.size()) {
        const char e = body[i];
        if (hex ? (e != 'p' && e != 'P') : (e != 'e' && e != 'E')) return fail();
        ++i;
        bool expNegative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
        const size_t expStart = i;
        for (; i < body.size() && isDigit(body[i], false); ++i) {
            if (exponent < 100000000) exponent = exponent * 10 + (body[i] - '0');
        }
        if (i == expStart || i != body.size()) return fail();
        if (expNegative) exponent = -exponent;
    } else if (needExp) {
        return fail();
    }

    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v,
                                     hex ? std::chars_format::hex : std::chars_format::general);
    if (res.ptr != body.data() + body.size()) return fail();
    if (res.ec == std::errc::result_out_of_range) {
        // Scale of the leading digit: decimal digits, or hex digits of 4 bits.
        const long long scale = hex ? 4 * firstDigitPos + exponent : firstDigitPos + exponent;
        if (!seenNonZero || scale <= 0) {
            v = 0;  // underflow reads as zero
        } else {
            return fail();
        }
    } else if (res.ec != std::errc{}) {
        return fail();
    }
    return {negative ? -v : v, {}};
}

}  // namespace framework::param
