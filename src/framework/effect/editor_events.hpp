// An editor whose window-system connection a host's main loop can watch: when
// the descriptor turns readable, the loop lets the editor handle what arrived
// instead of waiting for its next timer tick. Discovered with dynamic_cast.
#pragma once

namespace framework::effect {

class EditorEventSource {
  public:
    virtual ~EditorEventSource() = default;
    // The descriptor to watch for reading; -1 while the editor has none.
    virtual int EventDescriptor() = 0;
    // Handles what the connection delivered (UI thread).
    virtual void HandleEvents() = 0;
};

}  // namespace framework::effect
