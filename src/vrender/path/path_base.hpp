// A path: vertices with commands, appended by the drawing operations and read
// from any start index by the pipelines.
#pragma once

#include "vrender/basics/path_cmd.hpp"
#include "vrender/path/vertex_storage.hpp"

namespace vrender::path {

template <class Storage>
class PathBase {
  public:
    void MoveTo(double x, double y) { vertices_.AddVertex(x, y, basics::PathCmdMoveTo); }
    void LineTo(double x, double y) { vertices_.AddVertex(x, y, basics::PathCmdLineTo); }
    // A quadratic curve through the control point (cx, cy) to (x, y).
    void Curve3(double cx, double cy, double x, double y) {
        vertices_.AddVertex(cx, cy, basics::PathCmdCurve3);
        vertices_.AddVertex(x, y, basics::PathCmdCurve3);
    }
    // A cubic curve through two control points to (x, y).
    void Curve4(double cx1, double cy1, double cx2, double cy2, double x, double y) {
        vertices_.AddVertex(cx1, cy1, basics::PathCmdCurve4);
        vertices_.AddVertex(cx2, cy2, basics::PathCmdCurve4);
        vertices_.AddVertex(x, y, basics::PathCmdCurve4);
    }
    // Ends the contour, only after a vertex: a second end adds nothing.
    void EndPoly(unsigned flags) {
        if (basics::IsVertex(vertices_.LastCommand())) {
            vertices_.AddVertex(0, 0, basics::PathCmdEndPoly | flags);
        }
    }
    void ClosePolygon(unsigned flags = basics::PathFlagsNone) {
        EndPoly(basics::PathFlagsClose | flags);
    }
    void AddVertex(double x, double y, unsigned cmd) { vertices_.AddVertex(x, y, cmd); }

    void RemoveAll() {
        vertices_.RemoveAll();
        iterator_ = 0;
    }
    void FreeAll() {
        vertices_.FreeAll();
        iterator_ = 0;
    }

    void Rewind(unsigned pathID) { iterator_ = pathID; }
    unsigned NextVertex(double* x, double* y) {
        if (iterator_ >= vertices_.TotalVertices()) {
            *x = *y = 0;
            return basics::PathCmdStop;
        }
        return vertices_.Vertex(iterator_++, x, y);
    }

    unsigned TotalVertices() const { return vertices_.TotalVertices(); }
    unsigned Vertex(unsigned i, double* x, double* y) const { return vertices_.Vertex(i, x, y); }
    unsigned Command(unsigned i) const { return vertices_.Command(i); }
    unsigned LastVertex(double* x, double* y) const { return vertices_.LastVertex(x, y); }
    unsigned PrevVertex(double* x, double* y) const { return vertices_.PrevVertex(x, y); }
    unsigned LastCommand() const { return vertices_.LastCommand(); }
    double LastX() const { return vertices_.LastX(); }
    double LastY() const { return vertices_.LastY(); }
    void ModifyVertex(unsigned i, double x, double y) { vertices_.ModifyVertex(i, x, y); }
    void ModifyCommand(unsigned i, unsigned cmd) { vertices_.ModifyCommand(i, cmd); }
    void ModifyVertexAndCommand(unsigned i, double x, double y, unsigned cmd) {
        vertices_.ModifyVertexAndCommand(i, x, y, cmd);
    }
    void SwapVertices(unsigned i, unsigned j) { vertices_.SwapVertices(i, j); }

    Storage& Vertices() { return vertices_; }
    const Storage& Vertices() const { return vertices_; }

  private:
    Storage vertices_;
    unsigned iterator_ = 0;
};

using Path = PathBase<VertexStlStorage>;

// Reads a path as a vertex source (the path is not owned).
class PathStorageStlVertexSourceAdapter {
  public:
    explicit PathStorageStlVertexSourceAdapter(Path& p) : pathStorage_(&p) {}
    void Rewind(unsigned pathID) { pathStorage_->Rewind(pathID); }
    unsigned Vertex(double* x, double* y) { return pathStorage_->NextVertex(x, y); }

  private:
    Path* pathStorage_;
};

}  // namespace vrender::path
