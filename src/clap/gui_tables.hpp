// The editor's extension tables: gui, timer-support and posix-fd-support.
#pragma once

#include <string_view>

namespace clap {

// The table of one of the editor's extensions, or null.
const void* GuiExtension(std::string_view id);

}  // namespace clap
