#pragma once
// ScoreStillness: how much of a game's play the score stood still for long: the steps
// with a ball in play (from its launch to the hole), and of those the steps that lie in
// a stretch of 10 s or more of play in which the score did not move. A stretch ends
// when the score moves or the ball leaves play.

class ScoreStillness {
public:
    static constexpr int kLongStretchSteps = 300;   // 10 s of play at 30 steps a second

    // One step of the game: whether a ball was in play, and the score after it.
    void step(bool inPlay, int score) {
        const bool moved = score != lastScore;
        lastScore = score;
        if (!inPlay || moved) endStretch();
        if (!inPlay) return;
        ++play;
        if (!moved) ++stretch;
    }
    // The game is over: a stretch still open counts as it stands.
    void finish() { endStretch(); }

    int playSteps() const { return play; }
    int stillSteps() const { return still; }

private:
    void endStretch() {
        if (stretch >= kLongStretchSteps) still += stretch;
        stretch = 0;
    }

    int play = 0;
    int still = 0;
    int stretch = 0;     ///< play steps since the score last moved
    int lastScore = 0;
};
