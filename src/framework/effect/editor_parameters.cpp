/*
 * Passes each call on to the Target, or answers by itself when the handle has none, so a
 * default-constructed handle can be called like any other.
 */
#include "framework/effect/editor_parameters.hpp"

#include "vst3/errors.hpp"

namespace framework::effect {

std::pair<double, bool> EditorParameters::Normalized(uint32_t id) const {
    // The false tells this 0 apart from a parameter whose value really is 0.
    if (target_ == nullptr) return {0, false};
    return target_->Normalized(id);
}

common::Error EditorParameters::BeginEdit(uint32_t id) const {
    if (target_ == nullptr) return vst3::ErrInvalidArgument;
    return target_->BeginEdit(id);
}

common::Error EditorParameters::PerformEdit(uint32_t id, double normalized) const {
    if (target_ == nullptr) return vst3::ErrInvalidArgument;
    return target_->PerformEdit(id, normalized);
}

common::Error EditorParameters::EndEdit(uint32_t id) const {
    if (target_ == nullptr) return vst3::ErrInvalidArgument;
    return target_->EndEdit(id);
}

}  // namespace framework::effect
