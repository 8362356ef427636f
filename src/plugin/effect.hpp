// The format-neutral effect contracts the runtime drives, under their short
// names inside the runtime.
#pragma once

#include "framework/effect/editor.hpp"
#include "framework/effect/editor_parameters.hpp"
#include "framework/effect/processor.hpp"

namespace plugin {

using framework::effect::AutomationParameterProcessor;
using framework::effect::ControllerParameterProcessor;
using framework::effect::EditorContext;
using framework::effect::EditorInput;
using framework::effect::EditorKey;
using framework::effect::EditorParameters;
using framework::effect::EditorProvider;
using framework::effect::EditorSize;
using framework::effect::EditorStateProvider;
using framework::effect::EditorView;
using framework::effect::FactoryProgramList;
using framework::effect::FactoryProgramProvider;
using framework::effect::HostCall;
using framework::effect::HostCallObserver;
using framework::effect::LatencyChangeProcessor;
using framework::effect::MIDIControllerMapper;
using framework::effect::OutputEventCapacityProvider;
using framework::effect::ProcessingStateProcessor;
using framework::effect::Processor;
using framework::effect::ResizableEditor;
using framework::effect::ScalableEditor;
using framework::effect::ScratchBufferUser;
using framework::effect::StatefulProcessor;
using framework::effect::TerminatingProcessor;
using framework::effect::TimerStop;

}  // namespace plugin
