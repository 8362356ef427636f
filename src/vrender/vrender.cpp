/*
 * Passes calls on to the engine behind impl_ and remembers the attached buffer's layout.
 */
#include "vrender/vrender.hpp"

namespace vrender {

Engine2D::Engine2D() : impl_(engine2d::NewEngine2D()) {}

void Engine2D::Attach(std::span<std::uint8_t> buf, int width, int height, int stride) {
    impl_->Attach(buf, width, height, stride);
    // A span owns no pixels; the caller keeps them alive.
    attachedBuffer_ = buf;
    attachedWidth_ = width;
    attachedHeight_ = height;
    attachedStride_ = stride;
}

void Engine2D::ClearAll(Color c) {
    impl_->ClearAll(c.Packed());
    impl_->ResetPath();
}

}  // namespace vrender
