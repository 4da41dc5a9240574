#pragma once
// Pieces of the ball's path for the rules' tests, as a physics step would report them.

#include <utility>
#include <vector>

#include "table/StepResult.h"

// A piece of path on the floor, at x 5, between two z values, ending on a mesh or not.
inline Segment floorPiece(float zFrom, float zTo, int meshIndex = -1) {
    return {{5, 0.261f, zFrom}, {5, 0.261f, zTo}, meshIndex};
}

// The path, with the contact each piece that ends on a mesh reports, answered by it.
inline StepResult pathOf(std::vector<Segment> segments) {
    StepResult result;
    result.segments = std::move(segments);
    for (const Segment& piece : result.segments) {
        if (piece.meshIndex < 0) continue;
        Contact contact;
        contact.meshIndex = piece.meshIndex;
        contact.piece = static_cast<int>(&piece - result.segments.data());
        contact.endsPiece = true;
        contact.answered = true;
        contact.point = piece.to;
        result.contacts.push_back(contact);
    }
    return result;
}
