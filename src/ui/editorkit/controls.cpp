#include "ui/editorkit/controls.hpp"

#include <algorithm>
#include <cmath>

namespace ui::editorkit {

namespace {

class hostParams final : public Params {
  public:
    explicit hostParams(framework::effect::EditorParameters p) : p_(p) {}
    std::pair<double, bool> Normalized(uint32_t id) const override { return p_.Normalized(id); }
    common::Error BeginEdit(uint32_t id) const override { return p_.BeginEdit(id); }
    common::Error PerformEdit(uint32_t id, double v) const override {
        return p_.PerformEdit(id, v);
    }
    common::Error EndEdit(uint32_t id) const override { return p_.EndEdit(id); }

  private:
    framework::effect::EditorParameters p_;
};

}  // namespace

std::shared_ptr<const Params> HostParams(framework::effect::EditorParameters params) {
    return std::make_shared<hostParams>(params);
}

common::Error ParamDrag::Begin(uint32_t id, double x, double y) {
    End();
    if (!Params) return ErrUnknownParameter;
    const auto [current, found] = Params->Normalized(id);
    if (!found) return ErrUnknownParameter;
    id_ = id;
    active_ = true;
    value_ = current;
    last_ = Horizontal ? x : -y;
    if (common::Error err = Params->BeginEdit(id)) {
        active_ = false;
        return err;
    }
    return {};
}

void ParamDrag::Set(double v) {
    if (!active_ || std::isnan(v)) return;
    v = std::clamp(v, 0.0, 1.0);
    value_ = v;
    (void)Params->PerformEdit(id_, v);
}

void ParamDrag::End() {
    if (!active_) return;
    active_ = false;
    (void)Params->EndEdit(id_);
}

}  // namespace ui::editorkit
