// Builds one parameter step by step. Steps never fail on the spot: each one
// records its error, and TryBuild reports them all together with its own checks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/error.hpp"
#include "framework/param/parameter.hpp"

namespace framework::param {

class Builder {
  public:
    Builder(uint32_t id, std::string name);

    Builder& ShortName(std::string text);
    Builder& Range(double minVal, double maxVal);
    // Plain default; NaN and infinities are refused (recorded as an error).
    Builder& Default(double value);
    // A negative count is refused (recorded as an error).
    Builder& Steps(int32_t count);
    Builder& Formatter(FormatFunc format, ParseFunc parse);
    Builder& AddFlags(uint32_t flags);
    Builder& Unit(std::string text);
    Builder& UnitID(int32_t id);
    // Logarithmic normalisation with the given curvature (0 turns it off).
    Builder& Logarithmic(double factor);
    // Attaches a smoother that receives every new plain value.
    Builder& WithSmoother(std::shared_ptr<Smoother> smoother);

    // The parameter and the validation result; the parameter comes back even
    // when validation fails.
    common::Result<ParameterPtr> TryBuild();
    ParameterPtr Build() { return TryBuild().value; }

    // Records an error for TryBuild to report.
    void recordError(common::Error err) { errs_.push_back(std::move(err)); }
    Parameter& param() { return *param_; }

  private:
    ParameterPtr param_;
    double rawDefault_ = 0;
    std::vector<common::Error> errs_;
};

inline Builder New(uint32_t id, std::string name) {
    return Builder(id, std::move(name));
}

}  // namespace framework::param
