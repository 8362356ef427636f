// The probe product for tests: class 0 "Probe" has every processor
// extension (two stereo main buses, aux outputs of 3 and 8 channels, an
// event input and output, three factory programs, MIDI controller 7 mapped
// to parameter 1), class 1 "Probe Plain" has none, class 2 has an invalid
// factory program list. All are steered and observed through one Control.
#pragma once

#include <memory>

#include "control.hpp"
#include "framework/effect/processor.hpp"
#include "plugin/product.hpp"

namespace probe {

Control& TheControl();
std::unique_ptr<framework::effect::Processor> NewFullProcessor();
std::unique_ptr<framework::effect::Processor> NewPlainProcessor();
plugin::Product Product();

}  // namespace probe
