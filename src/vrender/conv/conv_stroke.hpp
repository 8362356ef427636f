// The stroke converter: the generator adaptor over a stroke generator.
#pragma once

#include "vrender/conv/conv_adaptor_vcgen.hpp"
#include "vrender/vcgen/vcgen_stroke.hpp"

namespace vrender::conv {

// Holds no state of its own: the setters and getters forward to the generator inside the adaptor.
// Vertices come through the inherited Rewind() and Vertex(), so a contour is collected whole
// before its outline is passed on.
template <class Source = basics::VertexSource>
class ConvStroke : public ConvAdaptorVCGen<Source, vcgen::VCGenStroke> {
    using Base = ConvAdaptorVCGen<Source, vcgen::VCGenStroke>;

  public:
    explicit ConvStroke(Source& source) : Base(source) {}

    // this-> is needed because Gen() lives in a base that depends on Source, where plain name
    // lookup does not find it.
    vcgen::VCGenStroke& StrokeGen() { return this->Gen(); }

    void SetWidth(double w) { StrokeGen().SetWidth(w); }
    double Width() const { return this->Gen().Width(); }
    void SetLineCap(vcgen::LineCap c) { StrokeGen().SetLineCap(c); }
    // The return type is written with vcgen:: because the method's own name hides the type inside
    // the class.
    vcgen::LineCap LineCap() const { return this->Gen().Stroker().GetLineCap(); }
    void SetLineJoin(vcgen::LineJoin j) { StrokeGen().SetLineJoin(j); }
    vcgen::LineJoin LineJoin() const { return this->Gen().Stroker().GetLineJoin(); }
    void SetInnerJoin(vcgen::InnerJoin j) { StrokeGen().SetInnerJoin(j); }
    void SetMiterLimit(double ml) { StrokeGen().SetMiterLimit(ml); }
    void SetMiterLimitTheta(double t) { StrokeGen().SetMiterLimitTheta(t); }
    void SetInnerMiterLimit(double ml) { StrokeGen().SetInnerMiterLimit(ml); }
    void SetApproximationScale(double s) { StrokeGen().SetApproximationScale(s); }
    double ApproximationScale() const { return this->Gen().Stroker().ApproximationScale(); }
    void SetShorten(double s) { StrokeGen().SetShorten(s); }
};

}  // namespace vrender::conv
