#pragma once
// The reference for the game's software matrices (math/Matrix4.h): the same
// compositions done on the GL model-view stack and read back, as the game once built
// them. Each needs a current context with the model-view matrix selected, and leaves
// the matrix and the stack as it found them.

#include <gtest/gtest.h>

#include <initializer_list>

#include "collision/CollisionRecords.h"
#include "collision/FrameTurn.h"
#include "math/Matrix4.h"

class Triangle;

// glLoadIdentity, then glRotatef(degrees, axis), read back.
Matrix4 glRotation(float degrees, const Vector3& axis);
// glLoadIdentity, glRotatef for each turn in order, then glTranslatef(offset), read back.
Matrix4 glTurnsAndShift(std::initializer_list<FrameTurn> turns, const Vector3& offset);

// A triangle's face record and edge record `which`, every matrix taken from GL.
FaceRecord glFaceRecord(const Triangle& triangle);
EdgeRecord glEdgeRecord(const Triangle& triangle, int which);

// Sets the model-view matrix as the game's frame has it while the physics step runs:
// the identity, then the camera's look-at.
void loadGameCamera();

// Bit-for-bit comparisons that name the first element that differs and both values.
testing::AssertionResult sameBits(const Matrix4& expected, const Matrix4& actual);
testing::AssertionResult sameBits(const FaceRecord& expected, const FaceRecord& actual);
testing::AssertionResult sameBits(const EdgeRecord& expected, const EdgeRecord& actual);
