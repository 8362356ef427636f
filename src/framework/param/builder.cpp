#include "framework/param/builder.hpp"

#include <cmath>

#include "common/format.hpp"
#include "framework/param/errors.hpp"

namespace framework::param {

Builder::Builder(uint32_t id, std::string name) : param_(std::make_shared<Parameter>()) {
    param_->ID = id;
    param_->ShortName = name;
    param_->Name = std::move(name);
}

Builder& Builder::ShortName(std::string text) {
    param_->ShortName = std::move(text);
    return *this;
}

Builder& Builder::Range(double minVal, double maxVal) {
    param_->Min = minVal;
    param_->Max = maxVal;
    return *this;
}

Builder& Builder::Default(double value) {
    if (!std::isfinite(value)) {
        recordError(common::Errorf("default value %v: %w", value, ErrInvalidNumber));
        return *this;
    }
    rawDefault_ = value;
    return *this;
}

Builder& Builder::Steps(int32_t count) {
    if (count < 0) {
        recordError(common::Errorf("step count %d: %w", count, ErrInvalidStepCount));
        return *this;
    }
    param_->StepCount = count;
    return *this;
}

Builder& Builder::Formatter(FormatFunc format, ParseFunc parse) {
    param_->formatFunc_ = std::move(format);
    param_->parseFunc_ = std::move(parse);
    return *this;
}

Builder& Builder::AddFlags(uint32_t flags) {
    param_->Flags |= flags;
    return *this;
}

Builder& Builder::Unit(std::string text) {
    param_->Unit = std::move(text);
    return *this;
}

Builder& Builder::UnitID(int32_t id) {
    param_->UnitID = id;
    return *this;
}

Builder& Builder::Logarithmic(double factor) {
    // The scale makes the mapping reach exactly 1 at the top of the range.
    param_->logarithmicFactor_ = factor;
    param_->logarithmicScale_ = factor > 0 ? std::log1p(factor) : 0;
    return *this;
}

Builder& Builder::WithSmoother(std::shared_ptr<Smoother> smoother) {
    param_->smoother_.store(smoother.get());
    param_->smootherOwner_ = std::move(smoother);
    return *this;
}

common::Result<ParameterPtr> Builder::TryBuild() {
    Parameter& p = *param_;
    p.DefaultValue = p.Normalize(rawDefault_);
    p.SetNormalized(p.DefaultValue);

    std::vector<common::Error> errs = errs_;
    if (p.Name.empty()) errs.push_back(ErrMissingName);
    if (!(p.Max > p.Min)) {
        errs.push_back(
            common::Errorf("%q: min %v, max %v: %w", p.Name, p.Min, p.Max, ErrInvalidRange));
    }
    if (p.StepCount > 0 && static_cast<double>(p.StepCount) != p.Max - p.Min) {
        errs.push_back(common::Errorf("%q: range %v..%v does not span %d steps: %w", p.Name, p.Min,
                                      p.Max, p.StepCount, ErrInvalidStepCount));
    }
    if (p.logarithmicFactor_ > 0 && p.StepCount > 0) {
        errs.push_back(
            common::Errorf("%q: logarithmic normalization requires a continuous parameter: %w",
                           p.Name, ErrInvalidStepCount));
    }
    if (p.logarithmicFactor_ > 0 && !std::isfinite(p.Max - p.Min)) {
        errs.push_back(
            common::Errorf("%q: logarithmic normalization requires a finite range span: %w", p.Name,
                           ErrInvalidRange));
    }
    return {param_, common::Join(std::move(errs))};
}

}  // namespace framework::param
