#include "game/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Walls: the speed into the wall (units/s) a fresh contact needs to be heard, and the
// speed at which it is at full volume; between the two its volume grows in proportion to
// the speed. A unit is about 4.7 cm of a real table: below 6 units/s (28 cm/s) a ball
// meeting a guide ticks too softly to be heard over the machine. Gravity alone presses a
// ball resting on a wall into it at about 1.1 units/s per step.
constexpr float kAudibleHitSpeed = 6.0f;
constexpr float kLoudHitSpeed = 25.0f;
// A ball that touched the same mesh in the step before rolls or grinds along it: only
// a hit this hard into it sounds again.
constexpr float kRenewedHitSpeed = 12.0f;
// The ball knocks on some wall on most steps of a busy table: one knock, the hardest of
// its step, is heard at most every this many steps (0.27 s), at most four a second.
constexpr std::int64_t kKnockGapSteps = 8;

// The mix: by event, the effect it plays and its volume at the event's weakest and at
// its strongest. An event of one strength always plays at the first. The announcements
// (mission, game over, tilt; the top score a little louder) sound equally loud: their
// files are made so.
struct SoundRow {
    SoundEffect effect;
    float quietest;
    float loudest;
};
constexpr SoundRow kMix[] = {
    {SoundEffect::flipperUp, 0.7f, 0.7f},          // Heard::flipperUp
    {SoundEffect::flipperDown, 0.7f, 0.7f},        // Heard::flipperDown
    {SoundEffect::launch, 0.3f, 1.0f},             // Heard::launch: by its power, full at 50
    {SoundEffect::popBumper, 0.5f, 1.0f},          // Heard::popBumper: by the ball's speed
    {SoundEffect::slingshot, 0.5f, 1.0f},          // Heard::slingshot
    {SoundEffect::wallHit, kAudibleHitSpeed / kLoudHitSpeed, 1.0f},   // Heard::wallHit: by the speed into the wall
    // Bands across the table are targets too, and the ball crosses them often.
    {SoundEffect::target, 0.6f, 0.6f},             // Heard::target
    {SoundEffect::missionCompleted, 0.9f, 0.9f},   // Heard::missionCompleted
    {SoundEffect::hole, 0.8f, 0.8f},               // Heard::ballLost
    {SoundEffect::gameOver, 0.9f, 0.9f},           // Heard::gameOver
    {SoundEffect::topScore, 1.0f, 1.0f},           // Heard::newTopScore
    {SoundEffect::tilt, 0.9f, 0.9f},               // Heard::tilt
};
static_assert(std::size(kMix) == static_cast<std::size_t>(Heard::tilt) + 1, "one row per event");

// A stroke is a turn of more than this (degrees) in one step. A flipper that meets the
// ball turns by less than two (the sweep's angle in radians, used as degrees): that
// is no new stroke.
constexpr float kStrokeDegrees = 2.0f;

// Kicks: quietest at rest, full at kLoudKickSpeed (units/s) and above.
constexpr float kLoudKickSpeed = 40.0f;
// Steps after a kick of a bumper or slingshot before it sounds again.
constexpr std::int64_t kKickCooldownSteps = 2;

// The launch: quietest at no power, full at the launcher's full power.
constexpr float kFullLaunchPower = table_frame::kFullLaunchSpeed;

// Rolling: silent below kStillSpeed (units/s), loudest at kLoudRollingSpeed, highest
// pitch at kHighRollingSpeed. Its volume grows as the square root of the speed, so
// that a slow ball is heard too; at its loudest it stays under the effects.
constexpr float kStillSpeed = 0.5f;
constexpr float kRollingVolume = 0.35f;
constexpr float kLoudRollingSpeed = 15.0f;
constexpr float kHighRollingSpeed = 40.0f;

// Path pieces shorter than this (units) have no direction worth the name.
constexpr float kShortestPiece = 1e-4f;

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
    lastKickStep.assign(table.meshSounds.size(), kLongAgo);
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

void GameSounds::play(Heard event, float strength, float pan) {
    if (!isPlaying()) return;
    const SoundRow& row = kMix[static_cast<std::size_t>(event)];
    const float volume = row.quietest + (row.loudest - row.quietest) * strength;
    debugPrintf("Sound %s: volume %.2f, pan %.2f\n", soundEffectFile(row.effect).name, volume, pan);
    sink->play(row.effect, volume, pan);
}

void GameSounds::stepped(const StepResult& result, const Vector3& ballPosition, const Vector3& ballVelocity, float dt,
                         bool gameOver) {
    if (sink == nullptr) return;
    for (const FlipperStroke& stroke : result.strokes) flipperSound(stroke);
    // It sounds from where the ball stood when the step began.
    for (const Launch& launch : result.launches) {
        play(Heard::launch, unitClamp(launch.power / kFullLaunchPower), panAt(result.startPosition.x));
    }
    contactSounds(result, ballVelocity);
    rolling(result, ballPosition, dt, gameOver);
    ballLostThisStep = false;
    ++stepNumber;
}

// Up when the flipper starts to rise, down when it starts to fall: one sound per stroke.
void GameSounds::flipperSound(const FlipperStroke& stroke) {
    Flipper& flipper = stroke.side == FlipperSide::left ? left : right;
    const float x = stroke.side == FlipperSide::left ? table.leftFlipperX : table.rightFlipperX;
    if (stroke.degrees > kStrokeDegrees && !flipper.raised) {
        flipper.raised = true;
        play(Heard::flipperUp, 0.0f, panAt(x));
    } else if (stroke.degrees < 0.0f && flipper.raised) {
        flipper.raised = false;
        play(Heard::flipperDown, 0.0f, panAt(x));
    }
}

// Every mesh the step's contacts met sounds at most once per step, by its hardest
// contact, each contact heard on the piece of path it ended; of the walls only the one
// hit hardest. The speed into a wall follows from how much the path turned there: a
// bounce mirrors the direction about the wall, so half the change of the unit
// direction is the sine of the angle of approach.
void GameSounds::contactSounds(const StepResult& result, const Vector3& ballVelocity) {
    const float speed = std::max(planarSpeed(result.startVelocity), planarSpeed(ballVelocity));
    touchedThisStep.clear();
    const auto& pieces = result.segments;
    for (const Contact& contact : result.contacts) {
        const int mesh = contact.meshIndex;
        if (!contact.endsPiece || mesh < 0 || mesh >= static_cast<int>(table.meshSounds.size())) continue;
        const std::size_t k = static_cast<std::size_t>(contact.piece);
        if (std::find(touchedThisStep.begin(), touchedThisStep.end(), mesh) == touchedThisStep.end()) {
            touchedThisStep.push_back(mesh);
            strongestHit[mesh] = 0.0f;
            hitPlace[mesh] = pieces[k].to.x;
        }
        // A step cut short by the hole has no piece after its last contact.
        if (k + 1 == pieces.size()) continue;
        const Vector3 in = directionOf(pieces[k], result.startVelocity);
        const Vector3 out = directionOf(pieces[k + 1], ballVelocity);
        const float into = speed * length(in - out) / 2.0f;
        if (into > strongestHit[mesh]) {
            strongestHit[mesh] = into;
            hitPlace[mesh] = pieces[k].to.x;
        }
    }
    int hardestKnock = -1;
    for (int mesh : touchedThisStep) {
        if (table.meshSounds[mesh] == MeshSound::wall) {
            if (isHeardKnock(mesh) && (hardestKnock < 0 || strongestHit[mesh] > strongestHit[hardestKnock])) {
                hardestKnock = mesh;
            }
        } else {
            kickSound(mesh, speed);
        }
        lastContactStep[mesh] = stepNumber;
    }
    if (hardestKnock >= 0) knock(hardestKnock);
}

void GameSounds::kickSound(int mesh, float speed) {
    const MeshSound sound = table.meshSounds[mesh];
    if (sound != MeshSound::popBumper && sound != MeshSound::slingshot) return;
    if (stepNumber - lastKickStep[mesh] <= kKickCooldownSteps) return;
    play(sound == MeshSound::popBumper ? Heard::popBumper : Heard::slingshot, unitClamp(speed / kLoudKickSpeed),
         panAt(hitPlace[mesh]));
    lastKickStep[mesh] = stepNumber;
}

// Read before this step's contact is noted: a wall touched in the step before is one
// the ball rolls or grinds along.
bool GameSounds::isHeardKnock(int mesh) const {
    const bool stillInContact = lastContactStep[mesh] >= stepNumber - 1;
    return strongestHit[mesh] >= (stillInContact ? kRenewedHitSpeed : kAudibleHitSpeed);
}

void GameSounds::knock(int mesh) {
    if (stepNumber - lastKnockStep < kKnockGapSteps) return;
    const float loudness = unitClamp((strongestHit[mesh] - kAudibleHitSpeed) / (kLoudHitSpeed - kAudibleHitSpeed));
    play(Heard::wallHit, loudness, panAt(hitPlace[mesh]));
    lastKnockStep = stepNumber;
}

// The ball's speed is the way it really went this step: pinned against a wall it
// stands still, whatever its velocity says.
void GameSounds::rolling(const StepResult& result, const Vector3& ballPosition, float dt, bool gameOver) {
    if (!isPlaying()) return;
    const bool offTheTable = gameOver || ballLostThisStep;
    const float speed = dt > 0.0f ? length(planar(ballPosition - result.startPosition)) / dt : 0.0f;
    if (offTheTable || onLauncherPlate() || !(speed >= kStillSpeed)) {
        sink->setRolling(0.0f, 0.0f, 0.0f);
        return;
    }
    sink->setRolling(kRollingVolume * std::sqrt(unitClamp(speed / kLoudRollingSpeed)),
                     unitClamp(speed / kHighRollingSpeed), panAt(ballPosition.x));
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
    if (!stillInside) play(Heard::target, 0.0f, panAt(where.x));
}

// The announcements come from the middle.
void GameSounds::missionCompleted() { play(Heard::missionCompleted, 0.0f, 0.0f); }

void GameSounds::ballLost(const Vector3& where) {
    ballLostThisStep = true;
    play(Heard::ballLost, 0.0f, panAt(where.x));
}

void GameSounds::gameOver() { play(Heard::gameOver, 0.0f, 0.0f); }

void GameSounds::newTopScore() { play(Heard::newTopScore, 0.0f, 0.0f); }

void GameSounds::tilt() { play(Heard::tilt, 0.0f, 0.0f); }
