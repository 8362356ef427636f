#include "framework/info/info.hpp"

#include "common/md5.hpp"

namespace framework::info {

ClassID Info::generateDeterministicUID() const {
    ClassID id = common::Md5(ID);
    id[6] = static_cast<uint8_t>((id[6] & 0x0F) | uuidVersion4);
    id[8] = static_cast<uint8_t>((id[8] & 0x3F) | uuidVariant);
    return id;
}

common::Error Info::ValidateUID() const {
    if (ID.empty()) return ErrEmptyID;
    return {};
}

}  // namespace framework::info
