#include "clap/gui_tables.hpp"

namespace clap {

const void* GuiExtension(std::string_view) {
    return nullptr;
}

}  // namespace clap
