#pragma once
// FaultProbe: looks at the ball after every step of one ball for the faults a table
// can have, and keeps the first of each kind with its step and place.

#include <array>
#include <vector>

#include "tools/tablecheck/ArmPlace.h"
#include "tools/tablecheck/BallRecord.h"
#include "tools/tablecheck/TablePlay.h"

class FaultProbe {
public:
    FaultProbe(const TablePlay& table, float slowStepMs);

    // The ball and the arms as they are before a step.
    void before();
    // Checks the step just taken (its path; cpuMs: the CPU time it took). Returns true
    // when the ball cannot be played on: broken, off the table or stuck.
    bool after(const StepResult& path, double cpuMs, int step);

    const std::vector<Fault>& faults() const { return found; }

private:
    void report(FaultKind kind, int step, const Vector3& p, int mesh = -1);
    int meshInside(const Vector3& p) const;
    void followGates(const StepResult& path);
    bool crossesFromBehind(const Segment& piece, const Mesh& gate) const;
    bool throughFlipper(const StepResult& path) const;
    bool offTheRamp(const Vector3& p) const;
    bool makesNoProgress(const Vector3& p);

    const TablePlay* table;
    float slowStep;
    std::array<bool, kFaultKinds> seen{};
    std::vector<Fault> found;
    // Per mesh: the ball came through this one-way gate from behind and is not yet clear
    // of its front, where it may stand closer than its radius on its way through.
    std::vector<char> passingGate;
    Vector3 previous;
    ArmLine leftBefore, rightBefore;  // the arms before the step's turn
    Vector3 anchor;
    int stillSteps = 0;
    int stepsSinceLauncher = 0;
};
