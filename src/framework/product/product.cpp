/*
 * Hands a product's factory information and classes to the global registry, adding the product
 * name to errors.
 */
#include "framework/product/product.hpp"

#include "common/format.hpp"

namespace framework::product {

common::Error Product::Register() const {
    if (Classes.empty()) return {};
    // Stays replaced even if registering the classes then fails.
    if (!Factory.empty()) SetGlobalFactoryInfo(Factory);
    if (common::Error err = RegisterClasses(Classes)) {
        return common::Errorf("%s: %w", Name, err);
    }
    return {};
}

void Product::MustRegister() const {
    common::MustOk(Register());
}

}  // namespace framework::product
