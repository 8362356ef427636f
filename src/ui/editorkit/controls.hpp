// A parameter gesture of the editor (a knob or slider drag): begin, a series
// of values, end, each reported to the host through the editor's parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "common/error.hpp"
#include "framework/effect/editor_parameters.hpp"

namespace ui::editorkit {

inline constinit const common::Error ErrUnknownParameter{"editorkit: unknown parameter"};

// The host edit channel a gesture goes through: the four parameter
// operations of the instance's EditorParameters (HostParams), or a stand-in.
using Params = framework::effect::EditorParameters::Target;

// Params over the editor context's parameters.
std::shared_ptr<const Params> HostParams(framework::effect::EditorParameters params);

class ParamDrag {
  public:
    ParamDrag() = default;
    explicit ParamDrag(std::shared_ptr<const editorkit::Params> params)
        : Params(std::move(params)) {}

    // Without it every Begin fails as for an unknown parameter.
    std::shared_ptr<const editorkit::Params> Params;
    // Drag settings kept for callers; nothing here reads them.
    double Range = 0;
    double Fine = 0;
    // The axis of `Last`: x when horizontal, otherwise the negated y.
    bool Horizontal = false;

    // Ends a gesture in progress, then starts one on `id` at the pointer (x, y).
    common::Error Begin(uint32_t id, double x, double y);
    // Sets the value (clamped to 0..1) while active; NaN is ignored.
    void Set(double v);
    void End();

    bool Active() const { return active_; }
    uint32_t ID() const { return id_; }
    // The normalised value last set (the current value at Begin).
    double Value() const { return value_; }
    // The pointer coordinate along the axis at Begin.
    double Last() const { return last_; }

  private:
    uint32_t id_ = 0;
    bool active_ = false;
    double value_ = 0;
    double last_ = 0;
};

}  // namespace ui::editorkit
