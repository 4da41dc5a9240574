#pragma once
// A mesh drawn as it was before display lists, the reference its compiled drawing is
// held to: its material (or white) and its texture, then one begin/end block per
// triangle. The ball likewise, its sphere sent straight away.

class Ball;
class Mesh;

// The material calls of Mesh::draw: ambient, diffuse and specular, or white.
void setMeshMaterial(const Mesh& mesh);

// Draws the mesh triangle by triangle; a bumper between `emission` and none, a hole
// not at all, as the kinds draw themselves.
void drawMeshDirectly(const Mesh& mesh, const float emission[4]);

// The ball as it was drawn before its display list: its material calls and its chrome,
// then the sphere straight away.
void drawBallDirectly(const Ball& ball);
