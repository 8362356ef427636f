// One automatable value: identity, plain range, steps, flags and the current
// normalised value, held as one atomic 64-bit word so the audio, controller
// and editor threads may read and set it at once without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/error.hpp"
#include "framework/param/smoother.hpp"

namespace framework::param {

// ParameterInfo flag bits.
enum : uint32_t {
    CanAutomate = 1,
    IsReadOnly = 2,
    IsWrapAround = 4,
    IsList = 8,
    IsHidden = 16,
    IsProgramChange = 32768,
    IsBypass = 65536,
};

// Custom conversions between a plain value and its text.
using FormatFunc = std::function<std::string(double plain)>;
using ParseFunc = std::function<common::Result<double>(std::string_view text)>;

class Builder;

class Parameter {
  public:
    uint32_t ID = 0;
    std::string Name;
    std::string ShortName;
    std::string Unit;
    double Min = 0;
    double Max = 1;
    double DefaultValue = 0;  // normalised
    int32_t StepCount = 0;    // 0: continuous; n > 0: n + 1 discrete values
    uint32_t Flags = CanAutomate;
    int32_t UnitID = 0;

    Parameter() = default;
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    double Normalize(double plain) const;
    double Denormalize(double normalized) const;

    // Non-finite input is ignored; the rest is clamped to [0, 1] (Clamp).
    void SetNormalized(double normalized);
    static double Clamp(double normalized) {
        return normalized < 0 ? 0 : (normalized > 1 ? 1 : normalized);
    }
    void SetPlain(double plain);
    double GetNormalized() const;
    double GetPlain() const { return Denormalize(GetNormalized()); }

    std::string FormatValue(double normalized) const {
        return FormatPlain(Denormalize(normalized));
    }
    // The text of a plain value: the custom formatter's, else "%.2f" for a
    // continuous parameter and "%.0f" for a stepped one.
    std::string FormatPlain(double plain) const;
    common::Result<double> ParseValue(std::string_view text) const;

    Smoother* GetSmoother() const { return smoother_.load(); }
    double LogarithmicFactor() const { return logarithmicFactor_; }
    bool HasFormatter() const { return static_cast<bool>(formatFunc_); }
    bool HasParser() const { return static_cast<bool>(parseFunc_); }

  private:
    friend class Builder;

    std::atomic<uint64_t> value_{0};
    std::atomic<Smoother*> smoother_{nullptr};
    std::shared_ptr<Smoother> smootherOwner_;
    double logarithmicFactor_ = 0;
    double logarithmicScale_ = 0;
    FormatFunc formatFunc_;
    ParseFunc parseFunc_;
};

// Parameters are shared between the registry and whoever built them.
using ParameterPtr = std::shared_ptr<Parameter>;

// Reads a double in ordinary floating-point notation (sign, digits, fraction,
// exponent; hexadecimal mantissas with a binary exponent; infinity and NaN
// words). Nothing is trimmed; a value beyond the double range fails.
common::Result<double> ParseNumber(std::string_view text);

}  // namespace framework::param
