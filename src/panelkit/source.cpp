/*
 * Implements the edit channel by reading and writing a parameter registry directly. An edit sets
 * the normalised value at once; beginning and ending a gesture only check that the parameter
 * exists, so no state is kept between the calls.
 */
#include "panelkit/source.hpp"

namespace panelkit {

namespace {

class registryParams final : public ui::editorkit::Params {
  public:
    explicit registryParams(const framework::param::Registry& r) : r_(r) {}

    std::pair<double, bool> Normalized(uint32_t id) const override { return r_.GetNormalized(id); }
    common::Error BeginEdit(uint32_t id) const override { return known(id); }
    common::Error PerformEdit(uint32_t id, double normalized) const override {
        framework::param::Parameter* p = r_.Get(id);
        if (p == nullptr) return ui::editorkit::ErrUnknownParameter;
        p->SetNormalized(normalized);
        return {};
    }
    common::Error EndEdit(uint32_t id) const override { return known(id); }

  private:
    common::Error known(uint32_t id) const {
        return r_.Get(id) != nullptr ? common::Error{} : ui::editorkit::ErrUnknownParameter;
    }

    // Held by reference, so sharing the result does not keep the registry alive.
    const framework::param::Registry& r_;
};

}  // namespace

std::shared_ptr<const ui::editorkit::Params> RegistryParams(
    const framework::param::Registry& registry) {
    return std::make_shared<registryParams>(registry);
}

}  // namespace panelkit
