// The process call; answered kResultFalse until the process call lands.
#include "plugin/entries.hpp"

namespace plugin {

vst3::tresult GoAudioProcess(Handle, vst3::ProcessData*) noexcept { return vst3::kResultFalse; }

}  // namespace plugin
