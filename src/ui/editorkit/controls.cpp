#include "ui/editorkit/controls.hpp"

#include <algorithm>
#include <cmath>

namespace ui::editorkit {

common::Error ParamDrag::Begin(uint32_t id, double x, double y) {
    End();
    const auto [current, found] = Params.Normalized(id);
    if (!found) return ErrUnknownParameter;
    id_ = id;
    active_ = true;
    value_ = current;
    last_ = Horizontal ? x : -y;
    if (common::Error err = Params.BeginEdit(id)) {
        active_ = false;
        return err;
    }
    return {};
}

void ParamDrag::Set(double v) {
    if (!active_ || std::isnan(v)) return;
    v = std::clamp(v, 0.0, 1.0);
    value_ = v;
    (void)Params.PerformEdit(id_, v);
}

void ParamDrag::End() {
    if (!active_) return;
    active_ = false;
    (void)Params.EndEdit(id_);
}

}  // namespace ui::editorkit
