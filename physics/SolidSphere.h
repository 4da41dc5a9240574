#pragma once
// The ball's sphere, drawn by the game itself. It has the corners, normals and
// triangle strips of the solid sphere the game once took from GLUT for the same
// slices and stacks, corner for corner in the same order, so the ball looks as it
// always did; its poles lie on the z axis. Needs a current GL context.

// Sends a sphere of `radius` about the origin: a strip round each of the `stacks`
// bands from the +z pole down, `slices` + 1 pairs of corners each, every corner with
// its unit normal. It works out every corner anew (and allocates): compile it into a
// display list rather than send it every frame. Fewer than 1 slice or 2 stacks
// draw nothing.
void drawSolidSphere(float radius, int slices, int stacks);
