// The render loop every format shares: the input in host blocks, each with
// the changes that fall into it, through a started driver.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "common/error.hpp"
#include "tools/render/driver.hpp"
#include "tools/render/signal.hpp"

namespace render {

struct Rendered {
    Audio audio;
    uint32_t latency = 0;
    double seconds = 0;  // spent in the driver's process calls and around them
};

// `changes` in offset order, offsets from the start of the input. With
// `compensate` the reported latency is rendered past the input's end and
// cut from the front, so the output lines up with the input. `progress`
// hears (frames done, frames in all) after each block.
common::Result<Rendered> Render(Driver& driver, const Audio& in, std::span<const Change> changes,
                                int32_t block, bool compensate,
                                const std::function<void(size_t, size_t)>& progress = {});

}  // namespace render
