// A contour with segment lengths, dropping coincident points as it grows:
// the stroker's input.
#pragma once

#include <cmath>

#include "vrender/array/pod_bvector.hpp"

namespace vrender::array {

inline constexpr double VertexDistEpsilon = 1e-14;

inline double CalcDistance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

struct VertexDist {
    double X = 0;
    double Y = 0;
    double Dist = 0;  // to the next vertex of the sequence, once known

    // Stores the distance to `next`; false when the two coincide.
    bool Measure(const VertexDist& next) {
        Dist = CalcDistance(X, Y, next.X, next.Y);
        return Dist > VertexDistEpsilon;
    }
};

class VertexDistSequence {
  public:
    void Add(const VertexDist& v) {
        if (storage_.Size() > 1 && !storage_[storage_.Size() - 2].Measure(storage_.Last())) {
            storage_.RemoveLast();
        }
        storage_.Add(v);
    }

    // Drops trailing coincident points and fills in the last distances; a
    // closed contour also loses a last point equal to its first.
    void Close(bool closed) {
        while (storage_.Size() > 1) {
            if (storage_[storage_.Size() - 2].Measure(storage_.Last())) break;
            const VertexDist t = storage_.Last();
            storage_.RemoveLast();
            ModifyLast(t);
        }
        if (closed) {
            while (storage_.Size() > 1) {
                if (storage_.Last().Measure(storage_[0])) break;
                storage_.RemoveLast();
            }
        }
    }

    void RemoveAll() { storage_.RemoveAll(); }
    void RemoveLast() { storage_.RemoveLast(); }
    // Replaces the last vertex, re-adding it under the coincidence rule.
    void ModifyLast(const VertexDist& v) {
        storage_.RemoveLast();
        Add(v);
    }
    unsigned Size() const { return storage_.Size(); }
    VertexDist& operator[](unsigned i) { return storage_[i]; }
    const VertexDist& operator[](unsigned i) const { return storage_[i]; }
    VertexDist& Prev(unsigned i) { return storage_.Prev(i); }
    VertexDist& Curr(unsigned i) { return storage_.Curr(i); }
    VertexDist& Next(unsigned i) { return storage_.Next(i); }
    VertexDist& Last() { return storage_.Last(); }

  private:
    PodBVector<VertexDist, 6> storage_;
};

// Takes s off the end of the contour (for s > 0 and at least 2 vertices).
void ShortenPath(VertexDistSequence& vs, bool closed, double s);

}  // namespace vrender::array
