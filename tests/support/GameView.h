#pragma once
// GameView: the game's projection, lights and fixed GL state around the test window
// (800 x 600), looking down the table from above the player's end; the earlier state
// comes back when it goes. For drawing the table as the game does, outside the game.

class GameView {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    GameView();
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;
};
