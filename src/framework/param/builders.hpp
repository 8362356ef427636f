// Ready-made builders: a list parameter of named options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/param/builder.hpp"

namespace framework::param {

struct ChoiceOption {
    double Value = 0;
    std::string Name;
    std::vector<std::string> Aliases;  // also select this option when parsing
};

// A stepped list parameter over the options, formatting to and parsing from
// their names. An empty list records ErrNoOptions.
Builder Choice(uint32_t id, std::string name, std::vector<ChoiceOption> options);

}  // namespace framework::param
