// The panel as the editor kit's content: the plug view's editor of an effect.
// The editor kit owns the native window, the timer and the host's view calls;
// the editor offers the panel its window operations (invalidation, pointer
// capture, focus, clipboard and the popup list window).
#pragma once

#include <memory>

#include "framework/effect/editor.hpp"
#include "panelkit/panel.hpp"
#include "ui/native/event.hpp"

namespace panelkit {

// Builds the panel over the context's parameters and wraps it in a view; a
// layout error is written to the standard error stream and gives no view.
std::unique_ptr<framework::effect::EditorView> NewEditor(
    const framework::effect::EditorContext& context, const Source& source, Layout layout);

// The editor kit's view over a built panel; no panel gives no view.
std::unique_ptr<framework::effect::EditorView> NewView(
    const framework::effect::EditorContext& context, std::unique_ptr<Panel> panel);

// A key the host delivered (onKeyDown) as a native key-down event.
ui::native::Event hostEvent(framework::effect::EditorKey key);

// The raw key of a host key without one.
inline constexpr uint32_t noRawKey = 65535;

}  // namespace panelkit
