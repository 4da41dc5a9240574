#pragma once
// BallSaver: for the first seconds after a launch, a ball lost in the hole is given
// back, once a ball. A ball launched again (it came back to the plate) starts the time
// over; a ball given back has no saver left. Counts game time, not the wall clock.

class BallSaver {
public:
    // Seconds after a launch in which a lost ball is given back.
    static constexpr float kSeconds = 8.0f;

    struct State {
        bool available = false;   ///< the ball has its save still to give
        bool running = false;     ///< a ball lost now is given back
        float elapsed = 0.0f;     ///< seconds since the launch
    };

    // A new ball: one save to give.
    void newBall() { now = State{.available = true}; }
    void launched() {
        now.running = now.available;
        now.elapsed = 0.0f;
    }
    void advance(float dt) {
        if (!now.running) return;
        now.elapsed += dt;
        now.running = now.elapsed < kSeconds;
    }
    // The saver goes out at once (the table tilted).
    void cancel() { now.running = false; }
    // A ball was lost: true when the saver gives it back (then it is spent).
    bool save() {
        if (!now.running) return false;
        now.running = false;
        now.available = false;
        return true;
    }
    bool isOn() const { return now.running; }

    const State& state() const { return now; }
    void restore(const State& state) { now = state; }

private:
    State now;
};
