#pragma once
// StepResult: what one game step did. The path the ball travelled, as the game reads it
// for layer boxes and targets, and a record of everything that happened on the way, each
// filled where it happens:
//   - contacts where the physics step resolves them (physics/PhysicsStep.cpp) and where
//     it keeps the ball out of a flipper's bar (flippers/FlipperContact.cpp);
//   - flipper strokes in the flipper step (flippers/FlipperStep.cpp);
//   - launches where the launcher fires and the hole where it takes the ball (their
//     responses, table/MeshKinds.cpp);
//   - target hits where the rules score them (game/Game.cpp).
// So nothing downstream (sound, the checker, a replay) has to work out from snapshots
// what happened. Every list is in the order things happened.
//
// It lives beside the meshes because a mesh's response writes into it. The world owns
// the one it fills and reuses its room from step to step (a step allocates nothing
// once the lists have grown to what play needs); a reader keeps nothing of it past the
// next step.

#include <vector>

#include "math/Vector3.h"

struct Segment {
    Vector3 from;        ///< where the piece of path starts
    Vector3 to;          ///< where it ends
    int meshIndex = -1;  ///< the mesh whose contact ended the piece; -1 = no contact
};

// The ball met a mesh. A sub-step's contact with several meshes at once (a cluster)
// gives one record per mesh; the piece of path ends on the one that opened the cluster.
struct Contact {
    int meshIndex = -1;          ///< the mesh met
    int piece = -1;              ///< the segment this contact ended (index into `segments`)
    bool endsPiece = false;      ///< the piece names this mesh: its meshIndex is this one's
    bool answered = false;       ///< the mesh's response ran (false: the cluster had already turned the ball away)
    Vector3 point;               ///< the ball's centre at the contact
    Vector3 normal;              ///< the contact's normal, away from the surface
    float approachSpeed = 0.0f;  ///< units/s into the surface before the answer; 0 moving away
    float fraction = 0.0f;       ///< of the sub-step's move where it came; 0 for a push out of a flipper's bar
};

// A contact's approach speed: units/s of the velocity into a surface of that normal;
// 0 when it moves away.
inline float approachSpeed(const Vector3& velocity, const Vector3& normal) {
    const float into = -dot(velocity, normal);
    return into > 0.0f ? into : 0.0f;
}

enum class FlipperSide { left, right };

// A flipper turned in this step.
struct FlipperStroke {
    FlipperSide side = FlipperSide::left;
    bool raising = false;   ///< its key was held: the flipper swings up (else back down)
    float degrees = 0.0f;   ///< the turn it made, signed (+ up); a hit while lowering turns it up a little
    bool metBall = false;   ///< the arm met the ball on its way: the ball is struck
};

// The launcher fired: the ball leaves up the table.
struct Launch {
    float power = 0.0f;  ///< units/s along -z
    Vector3 ball;        ///< the ball's centre on the plate
};

// The hole took the ball: its response ran (the world then tells its hole listener).
struct HoleTaken {
    int meshIndex = -1;  ///< the hole mesh
    Vector3 ball;        ///< the ball's centre at the contact
};

// A target of the current mission scored.
struct TargetHit {
    int number = 0;  ///< its place in the mission, from 1, as "TARGET #%d HIT." names it
    int points = 0;
    Vector3 where;   ///< the end of the piece of path that hit it
};

struct StepResult {
    int points = 0;                 ///< extra points for the game; nothing in the step raises it
    std::vector<Segment> segments;  ///< the pieces in the order the ball travelled them
    Vector3 startPosition;          ///< the ball as the step found it, before the flippers moved
    Vector3 startVelocity;
    std::vector<Contact> contacts;
    std::vector<FlipperStroke> strokes;  ///< the left flipper's before the right one's
    std::vector<Launch> launches;
    std::vector<HoleTaken> holes;        ///< a ball lying in the hole meets it on every step
    std::vector<TargetHit> targetHits;

    // Empties every list, keeping its room.
    void clear() {
        points = 0;
        segments.clear();
        contacts.clear();
        strokes.clear();
        launches.clear();
        holes.clear();
        targetHits.clear();
    }
};
