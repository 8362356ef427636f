// Settings of the drawing engine.
#pragma once

namespace vrender::engine2d {

// Unnumbered entries count up from 0, so BlendExclusion is 24; inserting one in the middle shifts
// all those after it.
enum BlendMode {
    BlendAlpha = 0,
    BlendClear,
    BlendSrc,
    BlendDst,
    BlendSrcOver,
    BlendDstOver,
    BlendSrcIn,
    BlendDstIn,
    BlendSrcOut,
    BlendDstOut,
    BlendSrcAtop,
    BlendDstAtop,
    BlendXor,
    BlendAdd,
    BlendMultiply,
    BlendScreen,
    BlendOverlay,
    BlendDarken,
    BlendLighten,
    BlendColorDodge,
    BlendColorBurn,
    BlendHardLight,
    BlendSoftLight,
    BlendDifference,
    BlendExclusion
};

enum GradientFlag { Solid = 0, Linear = 1, Radial = 2 };
enum LineCap { CapButt = 0, CapSquare = 1, CapRound = 2 };
// The values skip 1, so they don't work as a dense array index.
enum LineJoin { JoinMiter = 0, JoinRound = 2, JoinBevel = 3 };
// Engine2D::DrawPath takes its flag as a plain int, so the compiler won't reject values outside
// this list.
enum DrawPathFlag { FillOnly = 0, StrokeOnly = 1, FillAndStroke = 2, FillWithLineColor = 3 };
enum Direction { CW = 0, CCW = 1 };
enum TextAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum ImageResample { NoResample = 0, ResampleAlways = 1, ResampleOnZoomOut = 2 };
enum FontCacheType { RasterFontCache = 0, VectorFontCache = 1 };

}  // namespace vrender::engine2d
