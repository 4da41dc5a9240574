#pragma once
// The ball's shadow: a soft dark disc on whatever surface is under the ball, the
// floor or the ramp (the height map's surface on the ball's layer), so that where the
// ball is and what it rides on show from any view. Drawn after the table, over it,
// and hidden behind the ball by the depth test. Needs a current GL context.

class Ball;
class World;

void drawBallShadow(const Ball& ball, const World& world);
