// Collecting and abandoning an external file dialog.
#include "panelkit/files.hpp"

#include "panelkit/panel.hpp"

namespace panelkit {

// Takes a finished chooser out of files.open before its callback runs, and calls back only for a
// non-empty path under the attachment that started it.
void Panel::fileChosen() {
    if (!files.open) return;
    std::optional<std::string> path = files.open->cmd ? files.open->cmd->poll() : std::nullopt;
    if (!path) return;
    fileDialog d = std::move(*files.open);
    files.open.reset();
    if (!path->empty() && window_ != nullptr && d.attachment == attachment_ && d.done) {
        d.done(*path);
    }
    invalidate();
}

void Panel::closeFileDialog() {
    if (!files.open) return;
    fileDialog d = std::move(*files.open);
    // Emptied before the kill, so no later tick polls this process.
    files.open.reset();
    if (d.cmd) d.cmd->kill();
}

}  // namespace panelkit
