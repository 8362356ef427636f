// The vertex-source protocol through which pipeline stages pull vertices.
//
// Rewind(pathID) starts a pass; Vertex(&x, &y) writes a point and returns its
// command, until it returns PathCmdStop. Pipeline stages are templates over
// their source so the fixed pipelines of the engine are called directly; the
// abstract classes serve where a source is chosen at run time.
#pragma once

#include <concepts>

#include "vrender/basics/path_cmd.hpp"

namespace vrender::basics {

template <class T>
concept VertexSourceLike = requires(T& s, unsigned id, double* x, double* y) {
    s.Rewind(id);
    { s.Vertex(x, y) } -> std::convertible_to<unsigned>;
};

class VertexSource {
  public:
    virtual ~VertexSource() = default;
    virtual void Rewind(unsigned pathID) = 0;
    virtual unsigned Vertex(double* x, double* y) = 0;
};

// A vertex source that is fed one contour and turns it into its output.
class VertexGenerator : public VertexSource {
  public:
    virtual void RemoveAll() = 0;
    virtual void AddVertex(double x, double y, unsigned cmd) = 0;
    virtual void PrepareSrc() = 0;
};

// Markers receive the same contour as a generator (for arrow heads and the
// like); nothing in the system draws them.
class Markers : public VertexGenerator {};

class NullMarkers final : public Markers {
  public:
    void RemoveAll() override {}
    void AddVertex(double, double, unsigned) override {}
    void PrepareSrc() override {}
    void Rewind(unsigned) override {}
    unsigned Vertex(double*, double*) override { return PathCmdStop; }
};

// Exposes any concrete source through the abstract interface (not owned).
template <VertexSourceLike Source>
class VertexSourceRef final : public VertexSource {
  public:
    explicit VertexSourceRef(Source& s) : source_(&s) {}
    void Rewind(unsigned pathID) override { source_->Rewind(pathID); }
    unsigned Vertex(double* x, double* y) override { return source_->Vertex(x, y); }

  private:
    Source* source_;
};

}  // namespace vrender::basics
