// Drawing the world (see World.h), built into the window's library.

#include "physics/World.h"

#include "physics/BallShadow.h"

void World::draw(bool drawBall) const {
    if (drawBall) theBall->draw();
    for (Mesh* mesh : meshTable) mesh->draw();
    // Over the table it falls on.
    if (drawBall) drawBallShadow(*theBall, *this);
}
