// Applies an affine transformation to the vertices of a source.
#pragma once

#include "vrender/basics/path_cmd.hpp"
#include "vrender/basics/vertex_source.hpp"
#include "vrender/transform/trans_affine.hpp"

namespace vrender::conv {

// Keeps pointers to source and transformer, so both must outlive it, and a change to the matrix
// shows at the next vertex without attaching again.
template <class Source = basics::VertexSource, class Transformer = transform::TransAffine>
class ConvTransform {
  public:
    ConvTransform(Source& source, const Transformer& transformer)
        : source_(&source), transformer_(&transformer) {}

    void Attach(Source& source) { source_ = &source; }
    void SetTransformer(const Transformer& t) { transformer_ = &t; }

    void Rewind(unsigned pathID) { source_->Rewind(pathID); }

    unsigned Vertex(double* x, double* y) {
        const unsigned cmd = source_->Vertex(x, y);
        // End-poly and stop pass untouched, since their x and y are not a position. A vertex is
        // changed in place.
        if (basics::IsVertex(cmd)) transformer_->Transform(x, y);
        return cmd;
    }

  private:
    Source* source_;
    const Transformer* transformer_;
};

}  // namespace vrender::conv
