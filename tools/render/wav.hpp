// WAV files through libsndfile: any readable input (mono is doubled to
// stereo), 32-bit float stereo output.
#pragma once

#include <string>

#include "common/error.hpp"
#include "tools/render/signal.hpp"

namespace render {

common::Result<Audio> ReadWav(const std::string& path);
common::Error WriteWav(const std::string& path, const Audio& audio);

}  // namespace render
