// Feeds a vertex generator (such as the stroker) one contour of its source
// at a time and passes the generator's output on.
#pragma once

#include "vrender/basics/path_cmd.hpp"
#include "vrender/basics/vertex_source.hpp"

namespace vrender::conv {

// Accumulate collects one contour into the generator, Generate drains it; the two alternate until
// the source has no more.
enum AdaptorStatus { StatusInitial = 0, StatusAccumulate = 1, StatusGenerate = 2 };

// A Vertex() call that finds nothing left to drain first reads a whole contour from the source.
// The source is held by pointer and must outlive the adaptor.
template <class Source, class Generator, class MarkersT = basics::NullMarkers>
class ConvAdaptorVCGen {
  public:
    explicit ConvAdaptorVCGen(Source& source) : source_(&source) {}

    void Attach(Source& source) { source_ = &source; }
    Generator& Gen() { return generator_; }
    const Generator& Gen() const { return generator_; }
    MarkersT& Markers() { return markers_; }

    void Rewind(unsigned pathID) {
        source_->Rewind(pathID);
        status_ = StatusInitial;
    }

    unsigned Vertex(double* x, double* y) {
        for (;;) {
            switch (status_) {
                case StatusInitial:
                    markers_.RemoveAll();
                    lastCmd_ = source_->Vertex(&startX_, &startY_);
                    status_ = StatusAccumulate;
                    [[fallthrough]];

                case StatusAccumulate: {
                    // lastCmd_ became stop when the source ended, and the last contour has been
                    // drained by now. The status stays at accumulate, so further calls stop too.
                    if (basics::IsStop(lastCmd_)) return basics::PathCmdStop;
                    generator_.RemoveAll();
                    generator_.AddVertex(startX_, startY_, basics::PathCmdMoveTo);
                    markers_.AddVertex(startX_, startY_, basics::PathCmdMoveTo);
                    for (;;) {
                        const unsigned cmd = source_->Vertex(x, y);
                        if (basics::IsVertex(cmd)) {
                            lastCmd_ = cmd;
                            if (basics::IsMoveTo(cmd)) {
                                // This move-to already belongs to the next contour and cannot be
                                // read again, so its point waits here. For A, B, move-to C, D the
                                // first contour is A, B and the second starts at C.
                                startX_ = *x;
                                startY_ = *y;
                                break;
                            }
                            generator_.AddVertex(*x, *y, cmd);
                            markers_.AddVertex(*x, *y, basics::PathCmdLineTo);
                        } else if (basics::IsStop(cmd)) {
                            lastCmd_ = basics::PathCmdStop;
                            break;
                        } else if (basics::IsEndPoly(cmd)) {
                            // Passed on so the generator learns how the contour ends. The start
                            // point is kept, and vertices that follow without a move-to begin from
                            // it again.
                            generator_.AddVertex(*x, *y, cmd);
                            break;
                        }
                    }
                    generator_.Rewind(0);
                    status_ = StatusGenerate;
                    [[fallthrough]];
                }

                case StatusGenerate: {
                    const unsigned cmd = generator_.Vertex(x, y);
                    // The generator's stop ends one contour, not the path.
                    if (!basics::IsStop(cmd)) return cmd;
                    status_ = StatusAccumulate;
                    break;
                }
            }
        }
    }

  private:
    Source* source_;
    Generator generator_;
    MarkersT markers_;
    AdaptorStatus status_ = StatusInitial;
    unsigned lastCmd_ = basics::PathCmdStop;
    double startX_ = 0;
    double startY_ = 0;
};

}  // namespace vrender::conv
