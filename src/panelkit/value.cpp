// The value helpers every widget shares.
#include <algorithm>
#include <cmath>
#include <regex>

#include "common/utf8.hpp"
#include "panelkit/controls.hpp"
#include "panelkit/text.hpp"

namespace panelkit {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds ASCII letters only; other bytes must match exactly, so texts of different length can never
// be equal.
bool sameFold(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Splits typed text into its leading number and the trimmed rest.
std::pair<std::string, std::string_view> splitNumber(std::string_view s) {
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(s.begin(), s.end(), m, numberText)) return {"", s};
    // The rest is a view into s, so the caller's text must outlive it.
    return {m.str(), common::TrimSpace(s.substr(static_cast<std::size_t>(m.length())))};
}

}  // namespace

bool base::enabled() const {
    // A read-only parameter stays disabled whatever the Enabled callback would say.
    if (param != nullptr && (param->Flags & framework::param::IsReadOnly) != 0) return false;
    if (common.Enabled) return common.Enabled();
    return true;
}

// Offers the value to the Edit callback first and to the local value second. False means that
// neither took it.
bool base::keep(double v) const {
    if (common.Edit) {
        common.Edit(v);
        return true;
    }
    if (common.Local) {
        common.Local->SetNormalized(v);
        return true;
    }
    return false;
}

double base::snap(double v) const {
    v = clamp01(v);
    // With 4 steps there are five positions: 0.3 gives round(1.2) / 4 = 0.25.
    if (steps > 0) v = std::round(v * steps) / steps;
    return v;
}

// Moves by n steps, or by n hundredths of the range when the value is continuous. Snapping v first
// makes the move start on a position: with 4 steps, 0.3 moved by 1 goes from 0.25 to 0.5.
double base::moved(double v, double n) const {
    if (steps <= 0) return snap(snap(v) + n / 100);
    return snap(snap(v) + n / steps);
}

int base::index(double v) const {
    // The product may land just below a whole number, which the cast alone would cut to the step
    // beneath. A continuous value gives 0.
    return static_cast<int>(std::round(snap(v) * steps));
}

std::string base::label() const {
    if (!common.Label.empty() || param == nullptr) return common.Label;
    return param->Name;
}

std::string base::shown(double v) const {
    if (common.Format) return common.Format(v);
    if (param == nullptr) return common.Label;
    std::string text(common::TrimSpace(param->FormatValue(v)));
    const std::string& unit = param->Unit;
    // The parameter's formatter may already have written the unit, which must not appear twice.
    if (!unit.empty() && !std::string_view(text).ends_with(unit)) text += " " + unit;
    return text;
}

std::string base::editable(double v) const {
    const std::string s = shown(v);
    auto [number, rest] = splitNumber(s);
    // Text that does not start with a number, such as a named setting, is offered whole.
    return number.empty() ? s : number;
}

// Turns typed text into a snapped normalised value; the bool is false when the text is refused.
// The current value v serves only to learn which unit is on display.
std::pair<double, bool> base::parse(std::string_view text, double v) const {
    if (common.Parse) {
        auto [plain, ok] = common.Parse(text);
        // The callback answers in plain units, so a parameter is needed to normalise the result.
        if (!ok || !std::isfinite(plain) || param == nullptr) return {0, false};
        return {snap(param->Normalize(plain)), true};
    }
    if (param == nullptr) return {0, false};
    text = common::TrimSpace(text);
    auto [number, unit] = splitNumber(text);
    if (number.empty()) {
        // Infinity and NaN words read as doubles but are no values.
        if (framework::param::ParseNumber(text).ok()) return {0, false};
        // Text without a leading number may still be a value that the parameter knows by name.
        auto r = param->ParseValue(text);
        if (!r.ok()) return {0, false};
        return {snap(r.value), true};
    }

    const std::string& own = param->Unit;
    double factor = 0;
    if (sameFold(unit, "k") || (!own.empty() && unit.size() == own.size() + 1 &&
                                lower(unit[0]) == 'k' && sameFold(unit.substr(1), own))) {
        // With the unit Hz, both "1.5k" and "1.5 khz" give 1.5 * 1000 = 1500.
        factor = 1000;
    } else if (unit.empty() || sameFold(unit, own) ||
               sameFold(unit, splitNumber(common::TrimSpace(shown(v))).second)) {
        factor = 1;
    } else if (own == "ms" && unit == "s") {
        factor = 1000;
    } else {
        return {0, false};
    }

    // The number pattern admits one separator at most, so a single replacement is enough: "0,5"
    // becomes "0.5".
    if (const std::size_t comma = number.find(','); comma != std::string::npos) {
        number[comma] = '.';
    }
    // An unscaled number goes to the parameter's own parser first; if that refuses it, the number
    // is read as a plain value below.
    if (factor == 1) {
        auto r = param->ParseValue(number);
        if (r.ok()) return {snap(r.value), true};
    }
    auto r = framework::param::ParseNumber(number);
    if (!r.ok()) return {0, false};
    const double plain = r.value * factor;
    // Scaling can overflow a number that was finite: 1e306 with "k" becomes infinity.
    if (!std::isfinite(plain)) return {0, false};
    return {snap(param->Normalize(plain)), true};
}

}  // namespace panelkit
