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
// down to the floor, since there they are walls for a ball on the floor too. The ramp
// may narrow or widen along a piece: its half-width goes evenly from the piece's start
// to the width given for its end.

#include <vector>

#include "tools/tablebuilder/MeshBuilder.h"

class RampBuilder {
public:
    RampBuilder(const PlanePoint& start, const PlanePoint& forward, float startHalfWidth);

    // The treads of one piece: how many, and their heights from first to last.
    struct Treads {
        int pieces = 1;
        float firstHeight = 0.0f;
        float lastHeight = 0.0f;
    };
    // A straight run to end; the ramp's half-width becomes endHalfWidth by its end.
    void straight(const PlanePoint& end, const Treads& treads, float endHalfWidth);
    void straight(const PlanePoint& end, const Treads& treads) { straight(end, treads, stations.back().halfWidth); }
    // A left turn about centre by `turn` radians, keeping the ramp's width.
    void turnLeft(const PlanePoint& centre, float turn, const Treads& treads);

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
        float halfWidth = 0.0f;
    };

    PlanePoint leftEdge(const Station& station) const;
    PlanePoint rightEdge(const Station& station) const;
    void buildRail(MeshBuilder& rails, bool leftSide, const Rails& layout) const;

    std::vector<Station> stations;
    std::vector<float> treadHeights;  ///< tread i lies between stations i and i + 1
};
