#include "vrender/array/vertex_sequence.hpp"

namespace vrender::array {

void ShortenPath(VertexDistSequence& vs, bool closed, double s) {
    if (s <= 0 || vs.Size() < 2) return;
    // The walk includes the first segment, so a length beyond the whole
    // contour empties it instead of pushing the end behind the start.
    for (int n = static_cast<int>(vs.Size()) - 2; n >= 0; --n) {
        const double d = vs[n].Dist;
        if (d > s) break;
        vs.RemoveLast();
        s -= d;
    }
    if (vs.Size() < 2) {
        vs.RemoveAll();
        return;
    }
    const unsigned n = vs.Size() - 1;
    VertexDist& prev = vs[n - 1];
    VertexDist& last = vs[n];
    const double d = (prev.Dist - s) / prev.Dist;
    last.X = prev.X + (last.X - prev.X) * d;
    last.Y = prev.Y + (last.Y - prev.Y) * d;
    if (!prev.Measure(last)) vs.RemoveLast();
    vs.Close(closed);
}

}  // namespace vrender::array
