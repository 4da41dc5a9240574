#include "tools/tablecheck/BallRecord.h"

#include <charconv>
#include <cstdio>
#include <sstream>

const char* faultName(FaultKind kind) {
    static const char* const names[kFaultKinds] = {
        "non-finite value", "outside the table", "inside a mesh", "through a flipper", "layer 1 off the ramp",
        "height jump",      "no progress",       "sub-step cap",  "slow step",
    };
    return names[static_cast<int>(kind)];
}

const char* endingName(Ending ending) {
    static const char* const names[] = {"drained", "stuck", "timed out", "broken"};
    return names[static_cast<int>(ending)];
}

const char* regionName(DrainRegion region) {
    static const char* const names[kDrainRegions] = {"left outlane", "centre", "right outlane"};
    return names[static_cast<int>(region)];
}

namespace {

void putFloat(std::string& out, float value) {
    char text[32];
    std::snprintf(text, sizeof text, " %.9g", static_cast<double>(value));
    out += text;
}

void putInt(std::string& out, long long value) { out += " " + std::to_string(value); }

void putList(std::string& out, const std::vector<int>& values) {
    putInt(out, static_cast<long long>(values.size()));
    for (int v : values) putInt(out, v);
}

// Reads the words of a line back, each checked.
class Words {
public:
    explicit Words(const std::string& line) : in(line) {}
    bool word(std::string& w) { return static_cast<bool>(in >> w); }
    bool number(long long& value, long long low, long long high) {
        std::string w;
        if (!word(w)) return false;
        const auto [end, failure] = std::from_chars(w.data(), w.data() + w.size(), value);
        return failure == std::errc() && end == w.data() + w.size() && value >= low && value <= high;
    }
    bool integer(int& value, int low = 0, int high = 1 << 30) {
        long long v = 0;
        if (!number(v, low, high)) return false;
        value = static_cast<int>(v);
        return true;
    }
    bool real(float& value) {
        std::string w;
        if (!word(w)) return false;
        const auto [end, failure] = std::from_chars(w.data(), w.data() + w.size(), value);
        return failure == std::errc() && end == w.data() + w.size();
    }
    bool list(std::vector<int>& values) {
        int count = 0;
        if (!integer(count, 0, 1 << 20)) return false;
        values.assign(static_cast<size_t>(count), 0);
        for (int& v : values) {
            if (!integer(v)) return false;
        }
        return true;
    }
    bool done() {
        std::string rest;
        return !(in >> rest);
    }

private:
    std::istringstream in;
};

constexpr int kLastEnding = static_cast<int>(Ending::broken);

}  // namespace

std::string recordLine(const BallRecord& r) {
    std::string out = "ball";
    for (long long v :
         {static_cast<long long>(r.policy), static_cast<long long>(r.ball), static_cast<long long>(r.seed),
          static_cast<long long>(r.lifeSteps), static_cast<long long>(r.ending), static_cast<long long>(r.region)}) {
        putInt(out, v);
    }
    putFloat(out, r.drainPoint.x);
    putFloat(out, r.drainPoint.z);
    for (int v : {r.points, r.missions, r.layerOneEntries, r.rampRides, r.laneShots}) putInt(out, v);
    putFloat(out, r.launchSpeed);
    putInt(out, r.lostEarly ? 1 : 0);
    putList(out, r.targetPoints);
    putList(out, r.targetHits);
    putList(out, r.contacts);
    putInt(out, static_cast<long long>(r.faults.size()));
    for (const Fault& f : r.faults) {
        putInt(out, static_cast<int>(f.kind));
        putInt(out, f.step);
        putFloat(out, f.position.x);
        putFloat(out, f.position.y);
        putFloat(out, f.position.z);
        putInt(out, f.mesh);
    }
    return out;
}

bool readRecordLine(const std::string& line, BallRecord& r) {
    Words in(line);
    std::string tag;
    long long seed = 0;
    int ending = 0, region = 0, faults = 0, lostEarly = 0;
    if (!in.word(tag) || tag != "ball" || !in.integer(r.policy) || !in.integer(r.ball) ||
        !in.number(seed, 0, 4294967295LL) || !in.integer(r.lifeSteps) || !in.integer(ending, 0, kLastEnding) ||
        !in.integer(region, 0, kDrainRegions - 1) || !in.real(r.drainPoint.x) || !in.real(r.drainPoint.z) ||
        !in.integer(r.points) || !in.integer(r.missions) || !in.integer(r.layerOneEntries) ||
        !in.integer(r.rampRides) || !in.integer(r.laneShots) || !in.real(r.launchSpeed) || !in.integer(lostEarly, 0, 1) || !in.list(r.targetPoints) || !in.list(r.targetHits) || !in.list(r.contacts) ||
        !in.integer(faults, 0, kFaultKinds)) {
        return false;
    }
    r.seed = static_cast<std::uint32_t>(seed);
    r.ending = static_cast<Ending>(ending);
    r.region = static_cast<DrainRegion>(region);
    r.lostEarly = lostEarly == 1;
    r.faults.assign(static_cast<size_t>(faults), Fault{});
    for (Fault& f : r.faults) {
        int kind = 0;
        if (!in.integer(kind, 0, kFaultKinds - 1) || !in.integer(f.step) || !in.real(f.position.x) ||
            !in.real(f.position.y) || !in.real(f.position.z) || !in.integer(f.mesh, -1)) {
            return false;
        }
        f.kind = static_cast<FaultKind>(kind);
    }
    return in.done();
}
