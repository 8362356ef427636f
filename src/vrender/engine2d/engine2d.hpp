// The drawing engine: all drawing state, one path and the two fixed
// pipelines over it (fills: path → curves → transform → rasterizer; strokes:
// path → curves → stroker → transform → rasterizer), rendered through the
// clipping base renderer into the attached pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vrender/basics/rect.hpp"
#include "vrender/buffer/rendering_buffer.hpp"
#include "vrender/color/rgba8.hpp"
#include "vrender/conv/conv_curve.hpp"
#include "vrender/conv/conv_stroke.hpp"
#include "vrender/conv/conv_transform.hpp"
#include "vrender/engine2d/renderers.hpp"
#include "vrender/engine2d/shape_cache.hpp"
#include "vrender/engine2d/types.hpp"
#include "vrender/image/filter_lut.hpp"
#include "vrender/path/path_base.hpp"
#include "vrender/span/gradient.hpp"
#include "vrender/span/interpolator.hpp"
#include "vrender/span/span_allocator.hpp"
#include "vrender/transform/trans_affine.hpp"

namespace vrender::engine2d {

using PathSource = path::PathStorageStlVertexSourceAdapter;
using CurveConv = conv::ConvCurve<PathSource>;
using FillPipeline = conv::ConvTransform<CurveConv>;
using StrokeConv = conv::ConvStroke<CurveConv>;
using StrokePipeline = conv::ConvTransform<StrokeConv>;
using GradientInterpolator = span::SpanInterpolatorLinear<transform::TransAffine>;
using LinearGradient = span::LinearGradientRGBA8<GradientInterpolator>;
using RadialGradient = span::RadialGradientRGBA8<GradientInterpolator>;
using GradientColors = std::array<color::RGBA8, 256>;

// Packs a colour as R | G << 8 | B << 16 | A << 24.
constexpr std::uint32_t PackColor(const color::RGBA8& c) {
    return std::uint32_t{c.R} | std::uint32_t{c.G} << 8 | std::uint32_t{c.B} << 16 |
           std::uint32_t{c.A} << 24;
}
constexpr color::RGBA8 UnpackColor(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

inline constexpr color::RGBA8 EngineBlack{0, 0, 0, 255};
inline constexpr color::RGBA8 EngineWhite{255, 255, 255, 255};

class Engine2D {
  public:
    Engine2D();
    Engine2D(const Engine2D&) = delete;
    Engine2D& operator=(const Engine2D&) = delete;

    // Attaches the pixels and resets the drawing settings.
    void Attach(std::span<std::uint8_t> buf, int width, int height, int stride);
    void SetHighPrecisionPlainBlend(bool on);

    void ClipBox(double x1, double y1, double x2, double y2);
    basics::RectD GetClipBox() const { return clipBox_; }
    // Fills the whole image (ignoring the clip box) with the packed colour.
    void ClearAll(std::uint32_t packed);

    void ResetPath();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void ClosePolygon();
    void AddEllipse(Direction dir, double cx, double cy, double rx, double ry);
    // A rectangle between the two corners (any order) with all corners
    // rounded by r, shrunk to fit.
    void AddRoundedRect(double x1, double y1, double x2, double y2, double r);
    // The same shapes computed afresh, never from the shape cache.
    void AddEllipseUncached(Direction dir, double cx, double cy, double rx, double ry);
    void AddRoundedRectUncached(double x1, double y1, double x2, double y2, double r);

    void FillColor(const color::RGBA8& c);
    void LineColor(const color::RGBA8& c);
    void LineWidth(double w);
    void SetLineCap(LineCap c) { lineCap_ = c; }
    void SetLineJoin(LineJoin j) { lineJoin_ = j; }
    void SetFillEvenOdd(bool evenOdd) { evenOddFlag_ = evenOdd; }
    void SetMasterAlpha(double a);
    void SetAntiAliasGamma(double g);
    void SetAntiAliasOff(bool off);
    void SetBlendMode(BlendMode m) { blendMode_ = m; }
    // A gradient for fills or strokes: 256 colours along the distance from d1
    // to d2 (pixels), in the space `matrix` maps device pixels into.
    void SetFillGradient(const GradientColors& colors, GradientFlag flag,
                         const transform::TransAffine& matrix, double d1, double d2);
    void SetLineGradient(const GradientColors& colors, GradientFlag flag,
                         const transform::TransAffine& matrix, double d1, double d2);
    // Selects an image filter by value and recomputes its weight table
    // (normalised); 0 leaves the table as it is.
    void SetImageFilter(int filter);
    int ImageFilter() const { return imageFilter_; }
    const image::ImageFilterLUT& ImageFilterTable() const { return imageFilterLUT_; }
    void SetTransform(const transform::TransAffine& m) { transform_ = m; }
    void PushTransform() { transformStack_.push_back(transform_); }
    bool PopTransform();

    void DrawPath(int flag);

    // The length s in path units as device pixels, averaged over both axes.
    double WorldToScreenScalar(double s) const;

    // Read access for callers and tests.
    const path::Path& Path() const { return path_; }
    color::RGBA8 GetFillColor() const { return fillColor_; }
    color::RGBA8 GetLineColor() const { return lineColor_; }
    double GetLineWidth() const { return lineWidth_; }
    LineCap GetLineCap() const { return lineCap_; }
    LineJoin GetLineJoin() const { return lineJoin_; }
    const vcgen::MathStroke& Stroker() { return convStroke_.StrokeGen().Stroker(); }
    const std::array<std::uint8_t, 256>& RasterizerGamma() const { return gammaTable_; }
    bool HasRenderers() const { return renBase_ != nullptr; }
    RendererAdapter* Renderer() { return renBase_.get(); }
    const transform::TransAffine& Transform() const { return transform_; }
    double ApproximationScale() const { return convCurve_.ApproximationScale(); }

  private:
    void initializeRendering();
    void updateRasterizerGamma();
    void updateApproximationScales();
    void renderFill(const color::RGBA8& c, bool fillGradient);
    void renderGradient(bool fillGradient);
    void renderStroke();
    void renderSolid(const color::RGBA8& c);
    template <class Pipeline>
    void feed(Pipeline& pipeline);
    template <class Shape>
    void appendShape(Shape& shape);
    void addShapeVertex(double x, double y, bool first);

    buffer::RenderingBuffer rbuf_;
    basics::RectD clipBox_{0, 0, 0, 0};
    BlendMode blendMode_ = BlendAlpha;
    BlendMode imageBlendMode_ = BlendDst;
    color::RGBA8 imageBlendColor_ = EngineBlack;
    Scanline scanline_;
    Rasterizer rasterizer_;

    // The drawing renderer (plain alpha blend, or its division form) and the
    // premultiplied and composite ones, built but never drawn with here.
    std::unique_ptr<RendererAdapter> renBase_;
    std::unique_ptr<RendererAdapter> renBasePre_;
    std::unique_ptr<RendererAdapter> renBaseComp_;
    std::unique_ptr<RendererAdapter> renBaseCompPre_;

    double masterAlpha_ = 1;
    double antiAliasGamma_ = 1;
    bool antiAliasOff_ = false;
    bool highPrecisionPlainBlend_ = false;
    std::array<std::uint8_t, 256> gammaTable_{};

    color::RGBA8 fillColor_ = EngineWhite;
    color::RGBA8 lineColor_ = EngineBlack;
    std::array<color::RGBA8, 256> fillGradient_{};
    std::array<color::RGBA8, 256> lineGradient_{};
    GradientFlag fillGradientFlag_ = Solid;
    GradientFlag lineGradientFlag_ = Solid;
    transform::TransAffine fillGradientMatrix_;
    transform::TransAffine lineGradientMatrix_;
    double fillGradientD1_ = 0;
    double lineGradientD1_ = 0;
    double fillGradientD2_ = 100;
    double lineGradientD2_ = 100;
    bool fillGradientLUTDirty_ = true;
    bool lineGradientLUTDirty_ = true;
    span::SpanAllocator<> spanAllocator_;
    span::GradientPrebuiltColorRGBA8 fillGradientLUT_{256};
    span::GradientPrebuiltColorRGBA8 lineGradientLUT_{256};
    GradientInterpolator fillLinearSpanInterpolator_{fillGradientMatrix_};
    GradientInterpolator lineLinearSpanInterpolator_{lineGradientMatrix_};
    GradientInterpolator fillRadialSpanInterpolator_{fillGradientMatrix_};
    GradientInterpolator lineRadialSpanInterpolator_{lineGradientMatrix_};
    LinearGradient fillLinearSpanGenerator_{fillLinearSpanInterpolator_, fillGradientLUT_, 0, 100};
    LinearGradient lineLinearSpanGenerator_{lineLinearSpanInterpolator_, lineGradientLUT_, 0, 100};
    RadialGradient fillRadialSpanGenerator_{fillRadialSpanInterpolator_, fillGradientLUT_, 0, 100};
    RadialGradient lineRadialSpanGenerator_{lineRadialSpanInterpolator_, lineGradientLUT_, 0, 100};

    LineCap lineCap_ = CapRound;
    LineJoin lineJoin_ = JoinRound;
    double lineWidth_ = 1;

    // Text settings: carried, never drawn with in this system.
    double textAngle_ = 0;
    TextAlignment textAlignX_ = AlignLeft;
    TextAlignment textAlignY_ = AlignLeft;
    bool textHints_ = true;
    bool textForceAutohint_ = false;
    bool flipText_ = false;
    double resolution_ = 72;
    double fontHeight_ = 0;
    double fontAscent_ = 0;
    double fontDescent_ = 0;
    FontCacheType fontCacheType_ = RasterFontCache;
    bool vectorFontMode_ = false;

    // Image settings: carried, never drawn with in this system.
    int imageFilter_ = 1;  // bilinear
    image::ImageFilterLUT imageFilterLUT_;
    ImageResample imageResample_ = NoResample;
    int affineImageResamplePolicy_ = 0;

    bool evenOddFlag_ = false;
    ShapeCache shapeCache_;
    path::Path path_;
    transform::TransAffine transform_;
    std::vector<transform::TransAffine> transformStack_;

    PathSource pathSource_;
    CurveConv convCurve_;
    StrokeConv convStroke_;
    FillPipeline fillPipeline_;
    StrokePipeline strokePipeline_;

    double lastCtrlX_ = 0;
    double lastCtrlY_ = 0;
    bool hasLastCtrl_ = false;
};

std::unique_ptr<Engine2D> NewEngine2D();

}  // namespace vrender::engine2d
