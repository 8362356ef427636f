#include "framework/param/builders.hpp"

#include <cmath>
#include <memory>

#include "common/format.hpp"
#include "framework/param/errors.hpp"
#include "framework/param/fold.hpp"

namespace framework::param {

namespace {

std::string formatChoice(const std::vector<ChoiceOption>& options,
                         const std::vector<std::string>& names, double plain) {
    for (const ChoiceOption& o : options) {
        if (o.Value == plain) return o.Name;
    }
    const double t = std::trunc(plain);
    if (t >= 0 && t < static_cast<double>(names.size())) return names[static_cast<size_t>(t)];
    return "Unknown";
}

common::Result<double> parseChoice(const std::vector<ChoiceOption>& options,
                                   std::string_view text) {
    const std::string prepared = ToLower(TrimSpace(text));
    for (const ChoiceOption& o : options) {
        if (EqualFold(o.Name, text)) return {o.Value, {}};
        for (const std::string& alias : o.Aliases) {
            if (EqualFold(ToLower(alias), prepared)) return {o.Value, {}};
        }
    }
    return {0, common::Errorf("%w: %s", ErrUnknownOption, text)};
}

}  // namespace

Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options) {
    Builder b(id, name);
    if (options.empty()) {
        b.Formatter([](double) { return std::string(); }, nullptr);
        b.recordError(common::Errorf("%q: %w", name, ErrNoOptions));
        return b;
    }
    b.Range(options.front().Value, options.back().Value);
    b.Steps(static_cast<int32_t>(options.size() - 1));
    b.Default(options.front().Value);
    b.AddFlags(IsList);
    auto opts = std::make_shared<const std::vector<ChoiceOption>>(std::move(options));
    auto names = std::make_shared<std::vector<std::string>>();
    for (const ChoiceOption& o : *opts) names->push_back(o.Name);
    b.Formatter([opts, names](double plain) { return formatChoice(*opts, *names, plain); },
                [opts](std::string_view text) { return parseChoice(*opts, text); });
    return b;
}

}  // namespace framework::param
