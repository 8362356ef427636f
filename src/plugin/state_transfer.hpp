// State transfer: the component's and the controller's state calls all end
// in the framework's state chunk, built from the parameter registry and the
// effect's custom section.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/error.hpp"

namespace plugin {

class componentImpl;

// Loads a chunk: parameters, custom section, and on success drops a program
// selection the controller left pending. Errors: "set component state: %w".
common::Error SetState(componentImpl& c, std::span<const uint8_t> bytes);
// The whole chunk in memory. Errors: "get component state: %w".
common::Result<std::vector<uint8_t>> GetState(componentImpl& c);

}  // namespace plugin
