// Optional value smoother attached to a parameter: the parameter hands it each
// new plain target; whoever renders reads the target and the smoothing flag.
#pragma once

#include <atomic>

namespace framework::param {

class Smoother {
  public:
    Smoother(double initialTarget, double threshold)
        : target_(initialTarget), threshold_(threshold) {}

    // Ignores non-finite targets and moves smaller than the threshold.
    void SetTarget(double target);

    double Target() const { return target_.load(); }
    double Threshold() const { return threshold_.load(); }
    void SetThreshold(double threshold) { threshold_.store(threshold); }
    bool Smoothing() const { return smoothing_.load(); }
    // Lowered by the renderer once it has reached the target.
    void SetSmoothing(bool on) { smoothing_.store(on); }

  private:
    std::atomic<double> target_;
    std::atomic<double> threshold_;
    std::atomic<bool> smoothing_{false};
};

}  // namespace framework::param
