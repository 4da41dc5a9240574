#include "game/StateHash.h"

#include <cstring>

#include "game/Game.h"

namespace {

// FNV-1a over the bytes of each value in turn: simple, the same on every machine, and
// a change of any one bit changes the result.
class Fnv1a {
public:
    template <typename Value>
    void add(const Value& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) hash = (hash ^ byte) * kPrime;
    }
    void add(const Vector3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return hash; }

private:
    static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffsetBasis;
};

void addBall(Fnv1a& hash, const Ball& ball) {
    hash.add(ball.position());
    hash.add(ball.velocity());
    hash.add(ball.layer());
    const Ball::Travel travel = ball.travel();
    hash.add(travel.count);
    for (int k = 0; k < travel.count; ++k) hash.add(travel.distances[k]);
}

// A flipper's triangles turn step by step with its tip, so the tip stands for them.
void addTable(Fnv1a& hash, const World& world) {
    hash.add(world.leftAngle());
    hash.add(world.rightAngle());
    if (world.leftFlipperMesh() != nullptr) hash.add(world.leftFlipperMesh()->tip());
    if (world.rightFlipperMesh() != nullptr) hash.add(world.rightFlipperMesh()->tip());
    if (const LauncherMesh* launcher = world.launcherMesh()) {
        hash.add(launcher->isBallResting());
        hash.add(launcher->isFireRequested());
        hash.add(launcher->power());
    }
}

void addMissions(Fnv1a& hash, const Game& game) {
    int current = -1;
    int place = 0;
    for (const auto& mission : game.missions()) {
        if (mission.get() == game.currentMission()) current = place;
        ++place;
        for (const Target& target : mission->targets) hash.add(target.hits);
    }
    hash.add(current);
}

void addExtendedLamps(Fnv1a& hash, const ExtendedLamps& lamps) {
    hash.add(lamps.playing);
    hash.add(lamps.mission);
    hash.add(lamps.round);
    hash.add(lamps.progress);
    hash.add(lamps.goal);
    for (bool lit : lamps.shotLit) hash.add(lit);
    hash.add(lamps.extraBallLit);
    hash.add(lamps.ballSaveOn);
    hash.add(lamps.multiplier);
}

}  // namespace

std::uint64_t stateHash(const Game& game) {
    Fnv1a hash;
    addBall(hash, game.world().ball());
    addTable(hash, game.world());
    hash.add(game.player().score());
    hash.add(game.player().ballsLeft());
    hash.add(game.isOver());
    hash.add(game.isExtended());
    addMissions(hash, game);
    addExtendedLamps(hash, game.extendedLamps());
    return hash.value();
}
