/*
 * Reads the tail of the vertex array and edits it in place. Indices are checked before each
 * access, so a bad index leaves the array unchanged, and no edit alters the vertex count.
 */
#include "vrender/path/vertex_storage.hpp"

#include <utility>

namespace vrender::path {

unsigned VertexStlStorage::LastVertex(double* x, double* y) const {
    if (vertices_.empty()) {
        *x = *y = 0;
        return basics::PathCmdStop;
    }
    return Vertex(TotalVertices() - 1, x, y);
}

unsigned VertexStlStorage::PrevVertex(double* x, double* y) const {
    // One vertex is not enough: TotalVertices() - 2 would wrap around as an unsigned value.
    if (vertices_.size() < 2) {
        *x = *y = 0;
        return basics::PathCmdStop;
    }
    return Vertex(TotalVertices() - 2, x, y);
}

void VertexStlStorage::ModifyVertex(unsigned i, double x, double y) {
    if (i >= vertices_.size()) return;
    vertices_[i].X = x;
    vertices_[i].Y = y;
}

void VertexStlStorage::ModifyCommand(unsigned i, unsigned cmd) {
    if (i >= vertices_.size()) return;
    // Only the low 8 bits are stored, so a command with its flags must fit in a byte.
    vertices_[i].Cmd = static_cast<std::uint8_t>(cmd);
}

void VertexStlStorage::ModifyVertexAndCommand(unsigned i, double x, double y, unsigned cmd) {
    if (i >= vertices_.size()) return;
    vertices_[i] = {x, y, static_cast<std::uint8_t>(cmd)};
}

// Commands travel with their coordinates; equal indices change nothing.
void VertexStlStorage::SwapVertices(unsigned i, unsigned j) {
    if (i >= vertices_.size() || j >= vertices_.size()) return;
    std::swap(vertices_[i], vertices_[j]);
}

}  // namespace vrender::path
