#pragma once
// BallSaver: for the first seconds after a launch, a ball lost in the hole is given
// back, once a ball. A ball launched again (it came back to the plate) starts the time
// over; a ball given back has no saver left. Counts game time, not the wall clock.

class BallSaver {
public:
    // Seconds after a launch in which a lost ball is given back.
    static constexpr float kSeconds = 8.0f;

    // A new ball: one save to give.
    void newBall() {
        available = true;
        running = false;
    }
    void launched() {
        running = available;
        elapsed = 0.0f;
    }
    void advance(float dt) {
        if (!running) return;
        elapsed += dt;
        running = elapsed < kSeconds;
    }
    // The saver goes out at once (the table tilted).
    void cancel() { running = false; }
    // A ball was lost: true when the saver gives it back (then it is spent).
    bool save() {
        if (!running) return false;
        running = false;
        available = false;
        return true;
    }
    bool isOn() const { return running; }

private:
    bool available = false;
    bool running = false;
    float elapsed = 0.0f;   ///< seconds since the launch
};
