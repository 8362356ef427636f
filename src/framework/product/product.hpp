// A plug-in collection's registration record: one product, its factory
// information and its classes, registered once when the library loads.
#pragma once

#include <string>
#include <vector>

#include "common/error.hpp"
#include "framework/product/factory.hpp"

namespace framework::product {

struct Product {
    std::string Name;
    FactoryInfo Factory;
    std::vector<PluginPtr> Classes;

    // Replaces the factory information (unless entirely empty), then
    // registers the classes; an empty class list does nothing.
    common::Error Register() const;
    // Register; an error is fatal (a common::Panic during start-up).
    void MustRegister() const;
};

}  // namespace framework::product
