// MD5 digest (RFC 1321); used to derive stable class IDs from ID texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace common {

std::array<uint8_t, 16> Md5(std::string_view data);

}  // namespace common
