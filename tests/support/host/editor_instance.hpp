// An effect instance made in-process through the runtime's instance creation
// and reached through its C tables, whose processor offers an editor the test
// supplies. Its parameters: 0 "Gain" (default 0), 1 "Mix" (0 to 100, default
// 50). The host's component handler is installed at creation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/component.hpp"
#include "framework/effect/editor.hpp"
#include "tools/host/vst3/handler.hpp"
#include "vst3/view.hpp"

namespace testhost {

using EditorFactory = std::function<std::unique_ptr<framework::effect::EditorView>(
    const framework::effect::EditorContext&)>;

class EditorInstance {
  public:
    // Without `provider` the processor does not offer editors at all.
    explicit EditorInstance(EditorFactory factory, bool provider = true);
    ~EditorInstance();
    EditorInstance(const EditorInstance&) = delete;
    EditorInstance& operator=(const EditorInstance&) = delete;

    bool ok() const { return component_ != nullptr; }
    vst3::IEditController* controller() const;
    // createView through the controller's table; null when refused.
    vst3::IPlugView* createView(const char* name = "editor") const;
    // The Component record's shared reference count.
    int32_t refs() const;
    // Host calls the processor observed ("IPlugView.attached", ...), in order.
    std::vector<std::string> observed() const;

    vst3host::ComponentHandler handler;

  private:
    bridge::Component* component_ = nullptr;
};

}  // namespace testhost
