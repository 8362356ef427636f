/*
 * Turns paths into pixels of an attached buffer. Shape and path methods add vertices to path_;
 * DrawPath then pulls them through a chain that flattens curves, strokes if asked, and transforms,
 * into one shared rasterizer, whose coverage a renderer blends into the buffer in a solid colour
 * or a gradient. Attach must come before drawing, since renderers are built only for a buffer with
 * a positive size; without them the drawing calls change no pixel. DrawPath leaves the path in
 * place, so ResetPath is what starts a new drawing.
 */
#include "vrender/engine2d/engine2d.hpp"

#include <algorithm>
#include <cmath>

#include "vrender/image/filters.hpp"
#include "vrender/pixfmt/pixfmt.hpp"
#include "vrender/renderer/scanline.hpp"
#include "vrender/shapes/ellipse.hpp"
#include "vrender/shapes/rounded_rect.hpp"

namespace vrender::engine2d {

using namespace vrender::basics;

// The chains are wired once, from member to member: path, curves, transform for fills, with the
// stroker before the transform for strokes. Line width is therefore in path units and scales with
// the transform.
Engine2D::Engine2D()
    : pathSource_(path_),
      convCurve_(pathSource_),
      convStroke_(convCurve_),
      fillPipeline_(convCurve_, transform_),
      strokePipeline_(convStroke_, transform_) {
    convStroke_.SetLineCap(vcgen::RoundCap);
    convStroke_.SetLineJoin(vcgen::RoundJoin);
    SetImageFilter(image::ImageFilterBilinear);
    updateRasterizerGamma();
}

std::unique_ptr<Engine2D> NewEngine2D() {
    return std::make_unique<Engine2D>();
}

// Returns colours, line style, transform, clip, filter, alpha and blend mode to their defaults and
// turns gradients off, so settings made earlier must be repeated. highPrecisionPlainBlend_ is
// kept.
void Engine2D::Attach(std::span<std::uint8_t> buf, int width, int height, int stride) {
    rbuf_.Attach(buf, width, height, stride);

    transform_.Reset();
    lineWidth_ = 1;
    convStroke_.SetWidth(1);
    lineColor_ = EngineBlack;
    fillColor_ = EngineWhite;
    fillGradientFlag_ = Solid;
    lineGradientFlag_ = Solid;
    textAlignX_ = AlignLeft;
    textAlignY_ = AlignLeft;

    // Stores the new box first, since initializeRendering applies clipBox_ to the renderers it
    // builds.
    ClipBox(0, 0, width, height);

    lineCap_ = CapRound;
    lineJoin_ = JoinRound;
    convStroke_.SetLineCap(vcgen::RoundCap);
    convStroke_.SetLineJoin(vcgen::RoundJoin);
    flipText_ = false;
    SetImageFilter(image::ImageFilterBilinear);
    imageResample_ = NoResample;
    affineImageResamplePolicy_ = 0;
    masterAlpha_ = 1;
    antiAliasGamma_ = 1;
    blendMode_ = BlendAlpha;

    initializeRendering();
    updateRasterizerGamma();
}

void Engine2D::SetImageFilter(int filter) {
    imageFilter_ = filter;
    // A value without a filter function is still stored, and the lookup table keeps its former
    // contents.
    if (std::unique_ptr<image::FilterFunction> f = image::FilterForValue(filter)) {
        imageFilterLUT_.Calculate(*f, true);
    }
}

namespace {

// References to one set of gradient members, fill or line, so both setters share the same
// assignments.
struct GradientFields {
    GradientColors& colors;
    GradientFlag& flag;
    transform::TransAffine& matrix;
    double& d1;
    double& d2;
    bool& lutDirty;

    void Set(const GradientColors& c, GradientFlag f, const transform::TransAffine& m, double a,
             double b) {
        colors = c;
        flag = f;
        matrix = m;
        d1 = a;
        d2 = b;
        // The colours reach the span lookup table only at the next gradient draw, in
        // renderGradient.
        lutDirty = true;
    }
};

}  // namespace

void Engine2D::SetFillGradient(const GradientColors& colors, GradientFlag flag,
                               const transform::TransAffine& matrix, double d1, double d2) {
    GradientFields{fillGradient_,   fillGradientFlag_, fillGradientMatrix_,
                   fillGradientD1_, fillGradientD2_,   fillGradientLUTDirty_}
        .Set(colors, flag, matrix, d1, d2);
}

void Engine2D::SetLineGradient(const GradientColors& colors, GradientFlag flag,
                               const transform::TransAffine& matrix, double d1, double d2) {
    GradientFields{lineGradient_,   lineGradientFlag_, lineGradientMatrix_,
                   lineGradientD1_, lineGradientD2_,   lineGradientLUTDirty_}
        .Set(colors, flag, matrix, d1, d2);
}

void Engine2D::SetHighPrecisionPlainBlend(bool on) {
    if (highPrecisionPlainBlend_ == on) return;
    highPrecisionPlainBlend_ = on;
    initializeRendering();
}

void Engine2D::initializeRendering() {
    if (rbuf_.Width() <= 0 || rbuf_.Height() <= 0) {
        // Nothing can be drawn or cleared, even after an earlier, larger image.
        renBase_.reset();
        renBasePre_.reset();
        renBaseComp_.reset();
        renBaseCompPre_.reset();
        return;
    }

    if (highPrecisionPlainBlend_) {
        renBase_ = std::make_unique<RendererFor<pixfmt::PixFmtRGBA8PlainFixed>>(rbuf_);
    } else {
        renBase_ = std::make_unique<RendererFor<pixfmt::PixFmtRGBA8Plain>>(rbuf_);
    }
    renBasePre_ = std::make_unique<RendererFor<pixfmt::PixFmtRGBA8Pre>>(rbuf_);
    renBaseComp_ = std::make_unique<RendererFor<pixfmt::PixFmtCompositeRGBA8Plain>>(
        rbuf_, pixfmt::CompositeBlenderPlain<>(pixfmt::CompOpSrcOver), false);
    renBaseCompPre_ = std::make_unique<RendererFor<pixfmt::PixFmtCompositeRGBA8Pre>>(
        rbuf_, pixfmt::CompositeBlenderPre<>(pixfmt::CompOpSrcOver), true);

    // Carries the stored clip box over to the new renderers.
    ClipBox(clipBox_.X1, clipBox_.Y1, clipBox_.X2, clipBox_.Y2);
}

void Engine2D::ClipBox(double x1, double y1, double x2, double y2) {
    clipBox_ = {x1, y1, x2, y2};
    // Renderers clip in whole pixels, dropping the fraction (10.9 gives 10), while the rasterizer
    // gets the exact box.
    const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    const int ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
    for (RendererAdapter* r :
         {renBase_.get(), renBasePre_.get(), renBaseComp_.get(), renBaseCompPre_.get()}) {
        if (r) r->ClipBox(ix1, iy1, ix2, iy2);
    }
    rasterizer_.Reset();
    rasterizer_.ClipBox(x1, y1, x2, y2);
}

void Engine2D::ClearAll(std::uint32_t packed) {
    if (renBase_) renBase_->ClearPixFmt(UnpackColor(packed));
}

void Engine2D::updateRasterizerGamma() {
    // Maps coverage 0 to 255 to the value used for blending. The ends do not depend on the gamma;
    // between them, gamma 2 and alpha 1 turn 64 into 255 * sqrt(64 / 255) = 127.7, cut to 127.
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        double v;
        if (antiAliasOff_) {
            // Without anti-aliasing, a coverage of 1 already counts as full.
            v = i == 0 ? 0 : masterAlpha_;
        } else if (x <= 0) {
            v = 0;
        } else if (x >= 1) {
            v = masterAlpha_;
        } else {
            v = std::pow(x, 1.0 / antiAliasGamma_) * masterAlpha_;
        }
        double e = 255.0 * v;
        // Clamped, as casting a double too large or too small for a byte is undefined behaviour.
        if (e < 0) e = 0;
        if (e > 255) e = 255;
        gammaTable_[i] = static_cast<std::uint8_t>(e);
    }
    rasterizer_.SetGamma(gammaTable_);
}

void Engine2D::SetMasterAlpha(double a) {
    masterAlpha_ = a;
    updateRasterizerGamma();
}

void Engine2D::SetAntiAliasGamma(double g) {
    antiAliasGamma_ = g;
    updateRasterizerGamma();
}

void Engine2D::SetAntiAliasOff(bool off) {
    antiAliasOff_ = off;
    updateRasterizerGamma();
}

bool Engine2D::PopTransform() {
    if (transformStack_.empty()) return false;
    transform_ = transformStack_.back();
    transformStack_.pop_back();
    return true;
}

double Engine2D::WorldToScreenScalar(double s) const {
    double x1 = 0, y1 = 0, x2 = s, y2 = s;
    transform_.Transform(&x1, &y1);
    transform_.Transform(&x2, &y2);
    const double dx = x2 - x1, dy = y2 - y1;
    // The diagonal (s, s) has length s * sqrt(2), divided out here; translation cancels in the
    // difference. For s = 1 a scale of 2 gives 2, and axis scales of 1 and 7 give 5, a mean
    // between the axes.
    return std::sqrt(dx * dx + dy * dy) / 1.4142135623730951;
}

void Engine2D::ResetPath() {
    path_.RemoveAll();
    hasLastCtrl_ = false;
}

void Engine2D::MoveTo(double x, double y) {
    path_.MoveTo(x, y);
    hasLastCtrl_ = false;
}

void Engine2D::LineTo(double x, double y) {
    path_.LineTo(x, y);
    hasLastCtrl_ = false;
}

void Engine2D::ClosePolygon() {
    path_.EndPoly(PathFlagsClose);
}

template <class Pipeline>
void Engine2D::feed(Pipeline& pipeline) {
    // Adds to whatever the rasterizer holds, so the caller must reset it and set the filling rule
    // first.
    pipeline.Rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd; !IsStop(cmd = pipeline.Vertex(&x, &y));) rasterizer_.AddVertex(cmd, x, y);
}

void Engine2D::addShapeVertex(double x, double y, bool first) {
    if (first) {
        MoveTo(x, y);
    } else {
        LineTo(x, y);
    }
}

template <class Shape>
void Engine2D::appendShape(Shape& shape) {
    shape.Rewind(0);
    bool first = true;
    double x = 0, y = 0;
    for (unsigned cmd; !IsStop(cmd = shape.Vertex(&x, &y));) {
        // Only points are taken; the shape's own move-to and end-poly commands are replaced, which
        // suits shapes of a single contour.
        if (IsVertex(cmd)) {
            addShapeVertex(x, y, first);
            first = false;
        }
    }
    ClosePolygon();
}

void Engine2D::AddEllipse(Direction dir, double cx, double cy, double rx, double ry) {
    // Offsets are relative to the centre, so one cached outline serves ellipses of the same radii
    // and direction anywhere. On a null result the outline is generated directly.
    if (const ShapeCache::Offsets* offsets = shapeCache_.Ellipse(rx, ry, dir == CW)) {
        bool first = true;
        for (const basics::PointD& d : *offsets) {
            addShapeVertex(cx + d.X, cy + d.Y, first);
            first = false;
        }
        ClosePolygon();
        return;
    }
    shapes::Ellipse e(0, dir == CW, cx, cy, rx, ry);
    appendShape(e);
}

void Engine2D::AddRoundedRect(double x1, double y1, double x2, double y2, double r) {
    shapes::RoundedRect rr(x1, y1, x2, y2, r);
    // Radius and scale must be settled before the cache lookup, which is given rr itself. The
    // fixed scale of 1 leaves the corners independent of the transform.
    rr.NormalizeRadius();
    rr.SetApproximationScale(1);
    if (const auto* corners = shapeCache_.RoundedRectCorners(rr)) {
        bool first = true;
        for (unsigned i = 0; i < 4; ++i) {
            double cx, cy;
            rr.CornerCentre(i, &cx, &cy);
            // The corners run into one contour; the line from one corner's last point to the next
            // one's first makes the straight side.
            for (const basics::PointD& d : (*corners)[i]) {
                addShapeVertex(cx + d.X, cy + d.Y, first);
                first = false;
            }
        }
        ClosePolygon();
        return;
    }
    appendShape(rr);
}

void Engine2D::AddEllipseUncached(Direction dir, double cx, double cy, double rx, double ry) {
    shapes::Ellipse e(0, dir == CW, cx, cy, rx, ry);
    appendShape(e);
}

void Engine2D::AddRoundedRectUncached(double x1, double y1, double x2, double y2, double r) {
    shapes::RoundedRect rr(x1, y1, x2, y2, r);
    rr.NormalizeRadius();
    rr.SetApproximationScale(1);
    appendShape(rr);
}

void Engine2D::FillColor(const color::RGBA8& c) {
    fillColor_ = c;
    // A plain colour replaces a gradient set earlier.
    fillGradientFlag_ = Solid;
}

void Engine2D::LineColor(const color::RGBA8& c) {
    lineColor_ = c;
    lineGradientFlag_ = Solid;
}

void Engine2D::LineWidth(double w) {
    lineWidth_ = w;
    convStroke_.SetWidth(w);
}

void Engine2D::updateApproximationScales() {
    // How many pixels one path unit covers: curves and round joins get finer as the drawing is
    // scaled up.
    const double s = WorldToScreenScalar(1);
    convCurve_.SetApproximationScale(s);
    convStroke_.SetApproximationScale(s);
}

void Engine2D::DrawPath(int flag) {
    updateApproximationScales();
    switch (flag) {
        case FillOnly:
            renderFill(fillColor_, true);
            break;
        case StrokeOnly:
            renderStroke();
            break;
        case FillAndStroke:
            // Fill first, so the stroke lies on top of the edge.
            renderFill(fillColor_, true);
            renderStroke();
            break;
        case FillWithLineColor:
            renderFill(lineColor_, false);
            break;
        default:
            break;
    }
}

void Engine2D::renderFill(const color::RGBA8& c, bool fillGradient) {
    rasterizer_.Reset();
    rasterizer_.FillingRule(evenOddFlag_ ? rasterizer::FillEvenOdd : rasterizer::FillNonZero);
    feed(fillPipeline_);
    if ((fillGradient ? fillGradientFlag_ : lineGradientFlag_) == Solid) {
        renderSolid(c);
    } else {
        renderGradient(fillGradient);
    }
}

void Engine2D::renderStroke() {
    rasterizer_.Reset();
    // A stroke outline may overlap itself, and even-odd would leave holes there, so evenOddFlag_
    // is ignored.
    rasterizer_.FillingRule(rasterizer::FillNonZero);
    convStroke_.SetWidth(lineWidth_);
    // The casts rely on both cap enums using the same values, and likewise for joins.
    convStroke_.SetLineCap(static_cast<vcgen::LineCap>(lineCap_));
    convStroke_.SetLineJoin(static_cast<vcgen::LineJoin>(lineJoin_));
    feed(strokePipeline_);
    if (lineGradientFlag_ == Solid) {
        renderSolid(lineColor_);
    } else {
        renderGradient(false);
    }
}

void Engine2D::renderGradient(bool fill) {
    span::GradientPrebuiltColorRGBA8& lut = fill ? fillGradientLUT_ : lineGradientLUT_;
    bool& dirty = fill ? fillGradientLUTDirty_ : lineGradientLUTDirty_;
    // Copied once after a gradient setter; later draws reuse the table.
    if (dirty) {
        const GradientColors& colors = fill ? fillGradient_ : lineGradient_;
        std::copy(colors.begin(), colors.end(), lut.Table().begin());
        dirty = false;
    }
    RendererAdapter* ren = renBase_.get();
    // The composite renderer is used only for modes other than plain alpha.
    if (blendMode_ != BlendAlpha && renBaseComp_) ren = renBaseComp_.get();
    if (ren == nullptr) return;
    const double d1 = fill ? fillGradientD1_ : lineGradientD1_;
    const double d2 = fill ? fillGradientD2_ : lineGradientD2_;
    // Callers handle Solid themselves, so whatever is not linear here is drawn as radial.
    if ((fill ? fillGradientFlag_ : lineGradientFlag_) == Linear) {
        LinearGradient& gen = fill ? fillLinearSpanGenerator_ : lineLinearSpanGenerator_;
        gen.SetD1(d1);
        gen.SetD2(d2);
        renderer::RenderScanlinesAA(rasterizer_, scanline_, *ren, spanAllocator_, gen);
    } else {
        RadialGradient& gen = fill ? fillRadialSpanGenerator_ : lineRadialSpanGenerator_;
        gen.SetD1(d1);
        gen.SetD2(d2);
        renderer::RenderScanlinesAA(rasterizer_, scanline_, *ren, spanAllocator_, gen);
    }
}

void Engine2D::renderSolid(const color::RGBA8& c) {
    RendererAdapter* ren = renBase_.get();
    if (blendMode_ != BlendAlpha && renBaseComp_) ren = renBaseComp_.get();
    // No renderer exists for an empty buffer, and the path is then not drawn.
    if (ren == nullptr) return;
    const int m = static_cast<int>(255 * masterAlpha_) & 0xFF;
    color::RGBA8 solid = c;
    solid.A = static_cast<std::uint8_t>(c.A * m / 255);
    ren->RenderSolid(rasterizer_, scanline_, solid);
}

}  // namespace vrender::engine2d
