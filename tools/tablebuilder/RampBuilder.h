#pragma once
// RampBuilder: the ramp as a path of stations across which it is laid in flat treads.
//
// The ball's height on the ramp comes from the height map, not from the ramp's faces,
// and the ball moves level within each step; a sloping face would meet a ball moving
// uphill in every step and hold it back. So each piece of the ramp between two
// stations is a level tread, which a ball moving level never touches. Where the ramp
// is high, a low riser joins neighbouring treads, facing the higher one, so that a
// ball on the ramp never runs into its front; where the ramp is low enough for a ball
// on the floor to be under it, there are no risers, since that ball would run into
// them. The rails follow the treads on both sides; where the ramp is low they reach
// down to the floor, since there they are walls for a ball on the floor too.

#include <vector>

#include "tools/tablebuilder/MeshBuilder.h"

class RampBuilder {
public:
    RampBuilder(const PlanePoint& start, const PlanePoint& forward, float halfWidth);

    // A straight run to end in `pieces` treads whose heights go evenly from
    // firstHeight to lastHeight.
    void straight(const PlanePoint& end, int pieces, float firstHeight, float lastHeight);
    // A left turn about centre by `turn` radians in `pieces` treads whose heights go
    // evenly from firstHeight to lastHeight.
    void turnLeft(const PlanePoint& centre, float turn, int pieces, float firstHeight, float lastHeight);

    // The treads, and the risers between treads at lowHeight and above, for the rmp mesh.
    void buildSurface(MeshBuilder& surface, float lowHeight) const;
    // How the rails are laid. They stand `height` above the treads; by treads below
    // lowHeight, and along the first `fencedTreads` treads from the start whatever
    // their height, they reach the floor. Each rail starts at its flare foot, on the
    // floor below the ramp's start, and runs from there to the ramp's edge: the two
    // feet open the mouth into a funnel.
    struct Rails {
        float height = 0.0f;
        float thickness = 0.0f;
        float lowHeight = 0.0f;
        std::size_t fencedTreads = 0;
        PlanePoint leftFlareFoot;
        PlanePoint rightFlareFoot;
    };
    void buildRails(MeshBuilder& rails, const Rails& layout) const;

private:
    struct Station {
        PlanePoint centre;
        PlanePoint forward;  ///< unit walking direction up the ramp
    };

    PlanePoint leftEdge(const Station& station) const;
    PlanePoint rightEdge(const Station& station) const;
    void buildRail(MeshBuilder& rails, bool leftSide, const Rails& layout) const;
    std::vector<PlanePoint> flare(const PlanePoint& foot, const PlanePoint& railStart) const;

    static constexpr int kFlarePieces = 6;
    // Where the curve bends, as a share of the flare's depth below the rail's start.
    static constexpr float kFlareBendShare = 0.4f;

    float halfWidth;
    std::vector<Station> stations;
    std::vector<float> treadHeights;  ///< tread i lies between stations i and i + 1
};
