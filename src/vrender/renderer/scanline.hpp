// Scanline renderers: hand each run of a swept row to a base renderer, in
// one colour or in colours a span generator makes.
#pragma once

#include <cstdint>
#include <span>

namespace vrender::renderer {

// Blends one row's spans in a single colour.
template <class Scanline, class BaseRenderer, class Color>
void RenderScanlineAASolid(const Scanline& sl, BaseRenderer& ren, const Color& color) {
    const int y = sl.Y();
    int n = sl.NumSpans();
    if (n == 0) return;
    auto it = sl.BeginIterator();
    for (;;) {
        auto span = it.GetSpan();
        if (span.Len > 0) {
            ren.BlendSolidHspan(
                span.X, y, span.Len, color,
                std::span<const std::uint8_t>(span.Covers, static_cast<std::size_t>(span.Len)));
        } else {
            ren.BlendHline(span.X, y, span.X - span.Len - 1, color, span.Covers[0]);
        }
        if (--n == 0) break;
        it.Next();
    }
}

template <class BaseRenderer>
class RendererScanlineAASolid {
  public:
    using ColorType = typename BaseRenderer::ColorType;

    explicit RendererScanlineAASolid(BaseRenderer& ren) : baseRenderer_(&ren) {}

    void Attach(BaseRenderer& ren) { baseRenderer_ = &ren; }
    void SetColor(const ColorType& c) { color_ = c; }
    const ColorType& Color() const { return color_; }
    void Prepare() {}

    template <class Scanline>
    void Render(const Scanline& sl) {
        RenderScanlineAASolid(sl, *baseRenderer_, color_);
    }

  private:
    BaseRenderer* baseRenderer_;
    ColorType color_{};
};

// Sweeps every row of the rasterizer into a scanline renderer.
template <class Rasterizer, class Scanline, class Renderer>
void RenderScanlines(Rasterizer& ras, Scanline& sl, Renderer& ren) {
    if (!ras.RewindScanlines()) return;
    sl.Reset(ras.MinX(), ras.MaxX());
    ren.Prepare();
    while (ras.SweepScanline(sl)) ren.Render(sl);
}

// Generated colours: for every span the allocator lends a colour buffer,
// the generator fills it and the base renderer blends it.
template <class Rasterizer, class Scanline, class BaseRenderer, class Allocator, class Generator>
void RenderScanlinesAA(Rasterizer& ras, Scanline& sl, BaseRenderer& ren, Allocator& alloc,
                       Generator& gen) {
    if (!ras.RewindScanlines()) return;
    sl.Reset(ras.MinX(), ras.MaxX());
    gen.Prepare();
    while (ras.SweepScanline(sl)) {
        const int y = sl.Y();
        int n = sl.NumSpans();
        auto it = sl.BeginIterator();
        for (; n > 0; --n, it.Next()) {
            auto span = it.GetSpan();
            int len = span.Len < 0 ? -span.Len : span.Len;
            auto colors = alloc.Allocate(len);
            gen.Generate(colors.data(), span.X, y, len);
            std::span<const std::uint8_t> covers;
            if (span.Len > 0) covers = {span.Covers, static_cast<std::size_t>(len)};
            ren.BlendColorHspan(
                span.X, y, len,
                std::span<const typename BaseRenderer::ColorType>(colors.data(), colors.size()),
                span.Covers[0], covers);
        }
    }
}

}  // namespace vrender::renderer
