#include "game/GameSounds.h"

#include <algorithm>
#include <limits>

#include "flippers/FlipperMesh.h"
#include "platform/DebugChannel.h"
#include "table/Level.h"
#include "table/MeshKinds.h"
#include "table/TableFrame.h"

namespace {
// Stereo position: the playfield spans x 0 to 11; its edges are not put hard into one
// ear, which sounds as if the table were wider than the screen.
constexpr float kTableMiddleX = (table_frame::kLeftX + table_frame::kRightX) / 2.0f;
constexpr float kTableHalfWidth = (table_frame::kRightX - table_frame::kLeftX) / 2.0f;
constexpr float kPanSpread = 0.8f;

constexpr float kFlipperVolume = 0.7f;
// A stroke is a turn of more than this (degrees) in one step. A flipper that meets the
// ball turns by less than two (the sweep's angle in radians, used as degrees): that
// is no new stroke.
constexpr float kStrokeDegrees = 2.0f;

// Kicks: quietest at rest, full at kLoudKickSpeed (units/s) and above.
constexpr float kKickQuietest = 0.5f;
constexpr float kLoudKickSpeed = 40.0f;
// Walls: the speed into the wall (units/s) a fresh contact needs to be heard, and the
// speed at which it is at full volume. Gravity alone presses a ball resting on a wall
// into it at about 1.1 units/s per step.
constexpr float kAudibleHitSpeed = 2.0f;
constexpr float kLoudHitSpeed = 25.0f;
constexpr float kWallQuietest = 0.15f;
// A ball that touched the same mesh in the step before rolls or grinds along it: only
// a hit this hard into it sounds again.
constexpr float kRenewedHitSpeed = 8.0f;
// Steps after a sound of a mesh before that mesh sounds again.
constexpr std::int64_t kMeshCooldownSteps = 2;

// The launch: quietest at no power, full at the launcher's full 50.
constexpr float kLaunchQuietest = 0.3f;
constexpr float kFullLaunchPower = table_frame::kFullLaunchSpeed;

// Bands across the table are targets too, and the ball crosses them often.
constexpr float kTargetVolume = 0.6f;
constexpr float kHoleVolume = 0.8f;
constexpr float kAnnouncementVolume = 0.9f;   // mission, tilt, game over
constexpr float kTopScoreVolume = 1.0f;

// Rolling: silent below kStillSpeed (units/s), loudest at kLoudRollingSpeed, highest
// pitch at kHighRollingSpeed. It stays under the effects.
constexpr float kStillSpeed = 0.5f;
constexpr float kRollingVolume = 0.5f;
constexpr float kLoudRollingSpeed = 30.0f;
constexpr float kHighRollingSpeed = 40.0f;

// Path pieces shorter than this (units) have no direction worth the name.
constexpr float kShortestPiece = 1e-4f;

constexpr std::int64_t kLongAgo = std::numeric_limits<std::int64_t>::min() / 2;

float unitClamp(float value) { return std::clamp(value, 0.0f, 1.0f); }

float panAt(float x) { return kPanSpread * std::clamp((x - kTableMiddleX) / kTableHalfWidth, -1.0f, 1.0f); }

Vector3 planar(const Vector3& v) { return {v.x, 0.0f, v.z}; }

float planarSpeed(const Vector3& velocity) { return length(planar(velocity)); }

// The direction of a piece of path in the table's plane, or the fallback's when the
// piece is too short to have one.
Vector3 directionOf(const Segment& piece, const Vector3& fallback) {
    const Vector3 along = planar(piece.to - piece.from);
    return length(along) > kShortestPiece ? normalized(along) : normalized(planar(fallback));
}
}  // namespace

MeshSound meshSoundOf(const Mesh& mesh) {
    if (const auto* bumper = dynamic_cast<const BumperMesh*>(&mesh)) {
        return bumper->isSlingshot() ? MeshSound::slingshot : MeshSound::popBumper;
    }
    if (dynamic_cast<const LauncherMesh*>(&mesh) != nullptr) return MeshSound::launcherPlate;
    if (dynamic_cast<const RampMesh*>(&mesh) != nullptr || dynamic_cast<const HoleMesh*>(&mesh) != nullptr) {
        return MeshSound::silent;
    }
    return MeshSound::wall;
}

void GameSounds::bindLevel(const Level& level) {
    SoundTable bound;
    for (const auto& mesh : level.meshes) bound.meshSounds.push_back(meshSoundOf(*mesh));
    if (level.leftFlipper != nullptr) bound.leftFlipperX = level.leftFlipper->pivot().x;
    if (level.rightFlipper != nullptr) bound.rightFlipperX = level.rightFlipper->pivot().x;
    bindTable(std::move(bound));
}

void GameSounds::bindTable(SoundTable soundTable) {
    table = std::move(soundTable);
    lastContactStep.assign(table.meshSounds.size(), kLongAgo);
    lastSoundStep.assign(table.meshSounds.size(), kLongAgo);
    strongestHit.assign(table.meshSounds.size(), 0.0f);
    hitPlace.assign(table.meshSounds.size(), 0.0f);
    touchedThisStep.clear();
    touchedThisStep.reserve(table.meshSounds.size());
}

bool GameSounds::toggle() {
    on = !on;
    debugWrite(on ? "Sound on.\n" : "Sound off.\n");
    if (!on && sink != nullptr) sink->stopAll();
    return on;
}

void GameSounds::play(SoundEffect effect, float volume, float pan) {
    if (!isPlaying()) return;
    debugPrintf("Sound %s: volume %.2f, pan %.2f\n", soundEffectFile(effect).name, volume, pan);
    sink->play(effect, volume, pan);
}

void GameSounds::stepped(const TableMoment& before, const TableMoment& after, const StepResult& result, float dt,
                         bool gameOver) {
    flipperSounds(left, before.leftAngle, after.leftAngle, table.leftFlipperX);
    flipperSounds(right, before.rightAngle, after.rightAngle, table.rightFlipperX);
    if (before.launchArmed && !after.launchArmed) {
        const float power = unitClamp(before.launchPower / kFullLaunchPower);
        play(SoundEffect::launch, kLaunchQuietest + (1.0f - kLaunchQuietest) * power, panAt(before.ballPosition.x));
    }
    contactSounds(result, before, after);
    rolling(before, after, dt, gameOver);
    ballLostThisStep = false;
    ++stepNumber;
}

// Up when the flipper starts to rise, down when it starts to fall: one sound per stroke.
void GameSounds::flipperSounds(Flipper& flipper, float before, float after, float x) {
    if (after - before > kStrokeDegrees && !flipper.raised) {
        flipper.raised = true;
        play(SoundEffect::flipperUp, kFlipperVolume, panAt(x));
    } else if (after < before && flipper.raised) {
        flipper.raised = false;
        play(SoundEffect::flipperDown, kFlipperVolume, panAt(x));
    }
}

// Every mesh the path touched sounds at most once per step, by its hardest contact.
// The speed into a wall follows from how much the path turned there: a bounce mirrors
// the direction about the wall, so half the change of the unit direction is the sine
// of the angle of approach.
void GameSounds::contactSounds(const StepResult& result, const TableMoment& before, const TableMoment& after) {
    const float speed = std::max(planarSpeed(before.ballVelocity), planarSpeed(after.ballVelocity));
    touchedThisStep.clear();
    const auto& pieces = result.segments;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const int mesh = pieces[k].meshIndex;
        if (mesh < 0 || mesh >= static_cast<int>(table.meshSounds.size())) continue;
        if (std::find(touchedThisStep.begin(), touchedThisStep.end(), mesh) == touchedThisStep.end()) {
            touchedThisStep.push_back(mesh);
            strongestHit[mesh] = 0.0f;
            hitPlace[mesh] = pieces[k].to.x;
        }
        // A step cut short by the hole has no piece after its last contact.
        if (k + 1 == pieces.size()) continue;
        const Vector3 in = directionOf(pieces[k], before.ballVelocity);
        const Vector3 out = directionOf(pieces[k + 1], after.ballVelocity);
        const float into = speed * length(in - out) / 2.0f;
        if (into > strongestHit[mesh]) {
            strongestHit[mesh] = into;
            hitPlace[mesh] = pieces[k].to.x;
        }
    }
    for (int mesh : touchedThisStep) {
        meshSound(mesh, speed);
        lastContactStep[mesh] = stepNumber;
    }
}

void GameSounds::meshSound(int mesh, float speed) {
    const bool cooledDown = stepNumber - lastSoundStep[mesh] > kMeshCooldownSteps;
    const float pan = panAt(hitPlace[mesh]);
    switch (table.meshSounds[mesh]) {
    case MeshSound::popBumper:
    case MeshSound::slingshot: {
        if (!cooledDown) return;
        const SoundEffect effect =
            table.meshSounds[mesh] == MeshSound::popBumper ? SoundEffect::popBumper : SoundEffect::slingshot;
        play(effect, kKickQuietest + (1.0f - kKickQuietest) * unitClamp(speed / kLoudKickSpeed), pan);
        break;
    }
    case MeshSound::wall: {
        const bool stillInContact = lastContactStep[mesh] >= stepNumber - 1;
        const float needed = stillInContact ? kRenewedHitSpeed : kAudibleHitSpeed;
        const float into = strongestHit[mesh];
        if (!cooledDown || into < needed) return;
        const float loudness = unitClamp((into - kAudibleHitSpeed) / (kLoudHitSpeed - kAudibleHitSpeed));
        play(SoundEffect::wallHit, kWallQuietest + (1.0f - kWallQuietest) * loudness, pan);
        break;
    }
    case MeshSound::silent:
    case MeshSound::launcherPlate: return;
    }
    lastSoundStep[mesh] = stepNumber;
}

// The ball's speed is the way it really went this step: pinned against a wall it
// stands still, whatever its velocity says.
void GameSounds::rolling(const TableMoment& before, const TableMoment& after, float dt, bool gameOver) {
    if (!isPlaying()) return;
    const bool offTheTable = gameOver || ballLostThisStep;
    const float speed = dt > 0.0f ? length(planar(after.ballPosition - before.ballPosition)) / dt : 0.0f;
    if (offTheTable || onLauncherPlate() || !(speed >= kStillSpeed)) {
        sink->setRolling(0.0f, 0.0f, 0.0f);
        return;
    }
    sink->setRolling(kRollingVolume * unitClamp(speed / kLoudRollingSpeed), unitClamp(speed / kHighRollingSpeed),
                     panAt(after.ballPosition.x));
}

bool GameSounds::onLauncherPlate() const {
    return std::any_of(touchedThisStep.begin(), touchedThisStep.end(),
                       [this](int mesh) { return table.meshSounds[mesh] == MeshSound::launcherPlate; });
}

void GameSounds::targetHit(int number, const Vector3& where) {
    if (number >= static_cast<int>(lastTargetStep.size())) lastTargetStep.resize(number + 1, kLongAgo);
    // A band scores on every step the ball stays in it: it sounds when the ball comes in.
    const bool stillInside = lastTargetStep[number] >= stepNumber - 1;
    lastTargetStep[number] = stepNumber;
    if (!stillInside) play(SoundEffect::target, kTargetVolume, panAt(where.x));
}

void GameSounds::missionCompleted() { play(SoundEffect::missionCompleted, kAnnouncementVolume, 0.0f); }

void GameSounds::ballLost(const Vector3& where) {
    ballLostThisStep = true;
    play(SoundEffect::hole, kHoleVolume, panAt(where.x));
}

void GameSounds::gameOver() { play(SoundEffect::gameOver, kAnnouncementVolume, 0.0f); }

void GameSounds::newTopScore() { play(SoundEffect::topScore, kTopScoreVolume, 0.0f); }

void GameSounds::tilt() { play(SoundEffect::tilt, kAnnouncementVolume, 0.0f); }
