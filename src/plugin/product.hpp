// The product registration record (framework/product), under its short name
// inside the runtime.
#pragma once

#include "framework/product/product.hpp"
#include "plugin/factory.hpp"

namespace plugin {

using framework::product::Product;

}  // namespace plugin
