// Path vertex storage: one growable array of vertices that keeps its
// capacity between frames.
#pragma once

#include <cstdint>
#include <vector>

#include "vrender/basics/path_cmd.hpp"
#include "vrender/basics/point.hpp"

namespace vrender::path {

class VertexStlStorage {
  public:
    // Built in place: a temporary's command byte, read back as part of a wider
    // copy, would stall on its own store.
    void AddVertex(double x, double y, unsigned cmd) {
        basics::VertexD& v = vertices_.emplace_back();
        v.X = x;
        v.Y = y;
        v.Cmd = static_cast<std::uint8_t>(cmd);
    }
    void RemoveAll() { vertices_.clear(); }
    void FreeAll() { std::vector<basics::VertexD>().swap(vertices_); }

    unsigned TotalVertices() const { return static_cast<unsigned>(vertices_.size()); }
    // The vertex at i; (0, 0, stop) past the end.
    unsigned Vertex(unsigned i, double* x, double* y) const {
        if (i >= vertices_.size()) {
            *x = *y = 0;
            return basics::PathCmdStop;
        }
        const basics::VertexD& v = vertices_[i];
        *x = v.X;
        *y = v.Y;
        return v.Cmd;
    }
    unsigned Command(unsigned i) const { return i < vertices_.size() ? vertices_[i].Cmd : 0; }

    // The last and second-last vertex; stop and (0, 0) when there is none.
    unsigned LastVertex(double* x, double* y) const;
    unsigned PrevVertex(double* x, double* y) const;
    unsigned LastCommand() const { return vertices_.empty() ? 0 : vertices_.back().Cmd; }
    double LastX() const { return vertices_.empty() ? 0 : vertices_.back().X; }
    double LastY() const { return vertices_.empty() ? 0 : vertices_.back().Y; }

    // In-place edits; ignored for an index past the end.
    void ModifyVertex(unsigned i, double x, double y);
    void ModifyCommand(unsigned i, unsigned cmd);
    void ModifyVertexAndCommand(unsigned i, double x, double y, unsigned cmd);
    void SwapVertices(unsigned i, unsigned j);

    const std::vector<basics::VertexD>& Vertices() const { return vertices_; }

  private:
    std::vector<basics::VertexD> vertices_;
};

}  // namespace vrender::path
