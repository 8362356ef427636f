/*
 * Produces the outline of a collected contour one command per call, as a state machine. AddVertex
 * gathers the source, Rewind prepares it, and Vertex moves through caps and joins. Each cap or
 * join is written whole into outVertices_, then handed out point by point in the OutVertices
 * state, with prevStatus_ naming the state to resume afterwards. New input or RemoveAll returns
 * the machine to Initial.
 */
#include "vrender/vcgen/vcgen_stroke.hpp"

namespace vrender::vcgen {

using namespace vrender::basics;

void VCGenStroke::RemoveAll() {
    srcVertices_.RemoveAll();
    closed_ = false;
    status_ = Initial;
}

void VCGenStroke::AddVertex(double x, double y, unsigned cmd) {
    // New input makes the preparation in Rewind due again.
    status_ = Initial;
    if (IsMoveTo(cmd)) {
        if (srcVertices_.Size()) {
            srcVertices_.ModifyLast({x, y, 0});
        } else {
            srcVertices_.Add({x, y, 0});
        }
    } else if (IsVertex(cmd)) {
        srcVertices_.Add({x, y, 0});
    } else {
        closed_ = IsClosed(cmd);
    }
}

void VCGenStroke::Rewind(unsigned) {
    // Preparation changes the source, so it runs once per collected contour; a later Rewind merely
    // replays it and does not shorten twice.
    if (status_ == Initial) {
        srcVertices_.Close(closed_);
        array::ShortenPath(srcVertices_, closed_, shorten_);
        // Fewer than three points enclose nothing, so they are stroked as an open line with caps.
        if (srcVertices_.Size() < 3) closed_ = false;
    }
    status_ = Ready;
    srcVertex_ = 0;
    outVertex_ = 0;
}

unsigned VCGenStroke::Vertex(double* x, double* y) {
    unsigned cmd = PathCmdLineTo;
    array::VertexDistSequence& src = srcVertices_;
    while (!IsStop(cmd)) {
        switch (status_) {
            case Initial:
                Rewind(0);
                [[fallthrough]];

            case Ready:
                // An open line needs two points, a closed one three. The state stays Ready, so
                // further calls stop as well.
                if (src.Size() < 2u + unsigned(closed_)) {
                    cmd = PathCmdStop;
                    break;
                }
                status_ = closed_ ? Outline1 : Cap1;
                // The loop does not reset cmd, so the move-to lasts until OutVertices returns the
                // first point; later calls start from line-to.
                cmd = PathCmdMoveTo;
                srcVertex_ = 0;
                outVertex_ = 0;
                break;

            case Cap1:
                stroker_.CalcCap(outVertices_, src[0], src[1], src[0].Dist);
                srcVertex_ = 1;
                prevStatus_ = Outline1;
                status_ = OutVertices;
                outVertex_ = 0;
                break;

            case Cap2:
                // The points are passed in reverse, so this cap faces away from the line's end.
                // The length is still the one stored at the earlier point.
                stroker_.CalcCap(outVertices_, src[src.Size() - 1], src[src.Size() - 2],
                                 src[src.Size() - 2].Dist);
                prevStatus_ = Outline2;
                status_ = OutVertices;
                outVertex_ = 0;
                break;

            case Outline1:
                // A closed contour has a join at every vertex. An open one skips both ends, which
                // have caps: with four points, joins fall at 1 and 2.
                if (closed_) {
                    if (srcVertex_ >= src.Size()) {
                        prevStatus_ = CloseFirst;
                        status_ = EndPoly1;
                        break;
                    }
                } else if (srcVertex_ >= src.Size() - 1) {
                    status_ = Cap2;
                    break;
                }
                stroker_.CalcJoin(outVertices_, src.Prev(srcVertex_), src.Curr(srcVertex_),
                                  src.Next(srcVertex_), src.Prev(srcVertex_).Dist,
                                  src.Curr(srcVertex_).Dist);
                ++srcVertex_;
                prevStatus_ = status_;
                status_ = OutVertices;
                outVertex_ = 0;
                break;

            case CloseFirst:
                status_ = Outline2;
                cmd = PathCmdMoveTo;
                [[fallthrough]];

            case Outline2:
                // The way back decrements first, so an open line of four points enters with 3,
                // joins at 2 and 1, and ends here. A closed contour goes down to vertex 0.
                if (srcVertex_ <= unsigned(!closed_)) {
                    status_ = EndPoly2;
                    prevStatus_ = Stop;
                    break;
                }
                --srcVertex_;
                // Neighbours and lengths are swapped together, which reverses the direction of
                // travel and puts the offset on the other side.
                stroker_.CalcJoin(outVertices_, src.Next(srcVertex_), src.Curr(srcVertex_),
                                  src.Prev(srcVertex_), src.Curr(srcVertex_).Dist,
                                  src.Prev(srcVertex_).Dist);
                prevStatus_ = status_;
                status_ = OutVertices;
                outVertex_ = 0;
                break;

            case OutVertices:
                if (outVertex_ >= outVertices_.Size()) {
                    // The piece is used up; the loop continues in the saved state without
                    // returning to the caller.
                    status_ = prevStatus_;
                } else {
                    const PointD& c = outVertices_[outVertex_++];
                    *x = c.X;
                    *y = c.Y;
                    return cmd;
                }
                break;

            case EndPoly1:
                status_ = prevStatus_;
                // No point belongs to this command, so x and y are left unwritten.
                return PathCmdEndPoly | PathFlagsClose | PathFlagsCCW;

            case EndPoly2:
                status_ = prevStatus_;
                return PathCmdEndPoly | PathFlagsClose | PathFlagsCW;

            case Stop:
                cmd = PathCmdStop;
                break;
        }
    }
    return cmd;
}

}  // namespace vrender::vcgen
