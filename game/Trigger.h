#pragma once
// Triggers decide whether a piece of the ball's path hits a target.

#include "math/BoundingBox.h"
#include "table/StepResult.h"

class Trigger {
public:
    virtual ~Trigger() = default;
    virtual bool isHitBy(const Segment& segment) const = 0;
};

// Hit by a segment that meets the box (grown by 0.211 on every side).
class BoxTrigger : public Trigger {
public:
    explicit BoxTrigger(const BoundingBox& area) : box(area) {}
    bool isHitBy(const Segment& segment) const override { return box.overlapsSegment(segment.from, segment.to); }

private:
    BoundingBox box;
};

// Hit by a segment that meets the box (grown by 0.211 on every side) on its way up the
// table (its end at a lower z than its start): a lane made, not a ball falling back.
class BoxGoingUpTrigger : public Trigger {
public:
    explicit BoxGoingUpTrigger(const BoundingBox& area) : box(area) {}
    bool isHitBy(const Segment& segment) const override {
        return segment.to.z < segment.from.z && box.overlapsSegment(segment.from, segment.to);
    }

private:
    BoundingBox box;
};

// Hit by a segment that ended on a contact with the mesh of that index.
class MeshIndexTrigger : public Trigger {
public:
    explicit MeshIndexTrigger(int index) : meshIndex(index) {}
    bool isHitBy(const Segment& segment) const override { return segment.meshIndex == meshIndex; }

private:
    int meshIndex;
};
