// Where the stroker writes the points of one cap or join.
#pragma once

#include "vrender/array/pod_bvector.hpp"
#include "vrender/basics/point.hpp"

namespace vrender::vcgen {

class VertexConsumer {
  public:
    virtual ~VertexConsumer() = default;
    virtual void Add(double x, double y) = 0;
    virtual void RemoveAll() = 0;
};

// A consumer over a reused block vector of points.
class PodBVectorConsumer final : public VertexConsumer {
  public:
    void Add(double x, double y) override { vector_.Add({x, y}); }
    void RemoveAll() override { vector_.RemoveAll(); }
    unsigned Size() const { return vector_.Size(); }
    const basics::PointD& operator[](unsigned i) const { return vector_[i]; }

  private:
    array::PodBVector<basics::PointD, 6> vector_;
};

}  // namespace vrender::vcgen
