// The panel's file-dialog state: one external chooser process a widget may
// start, collected on the panel's ticks. No control of this system starts one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panelkit {

// A running external chooser process.
class chooser {
  public:
    virtual ~chooser() = default;
    // The chosen path once the process delivered one; never waits.
    virtual std::optional<std::string> poll() = 0;
    virtual void kill() = 0;
};

struct fileDialog {
    std::unique_ptr<chooser> cmd;
    // Receives a non-empty chosen path.
    std::function<void(const std::string&)> done;
    // The panel's attachment counter when the dialog was started.
    uint64_t attachment = 0;
};

struct files {
    // Makes the chooser process from its arguments.
    std::function<std::unique_ptr<chooser>(const std::vector<std::string>&)> command;
    bool looked = false;
    std::optional<fileDialog> open;
};

}  // namespace panelkit
