#include "game/Game.h"

#include "platform/DebugChannel.h"
#include "table/MeshKinds.h"
#include "table/TableFrame.h"

namespace {

// The HUD font.
const char* const kFontFace = "Arial";
constexpr int kFontPixelHeight = 16;
}  // namespace

Game& Game::instance() {
    static Game* const game = [] {
        auto* made = new Game();  // lives until the process ends
        setHoleHitHandler([] { Game::instance().holeHit(); });
        return made;
    }();
    return *game;
}

Game::Game()
    : theBall(std::make_unique<Ball>(table_frame::kFirstBallStart, Vector3(), table_frame::kBallRadius)),
      theWorld(std::make_unique<World>(*theBall)) {}

void Game::update(float dt) {
    const TableMoment before = tableMoment();
    const StepResult& result = theWorld->step(dt);
    applyStep(result);
    const TableMoment after = tableMoment();
    if (extendedGame) extended.advance(dt, before.launchArmed && !after.launchArmed);
    sounds.stepped(before, after, result, dt, over);
}

TableMoment Game::tableMoment() const {
    TableMoment moment;
    moment.ballPosition = theBall->position();
    moment.ballVelocity = theBall->velocity();
    moment.leftAngle = theWorld->leftAngle();
    moment.rightAngle = theWorld->rightAngle();
    if (launcher != nullptr) {
        moment.launchArmed = launcher->isFireRequested();
        moment.launchPower = launcher->power();
    }
    return moment;
}

void Game::bindLevel(const Level& level) {
    theWorld->bindLevel(level);
    launcher = level.launcher;
    sounds.bindLevel(level);
    extended.bindLevel(level);
    tableLamps.bindLevel(level);
}

void Game::applyStep(const StepResult& result) {
    const int layerBefore = theBall->layer();
    switchLayers(result);
    if (!extendedGame) {
        scoreTargets(result);
    } else if (!over) {
        extended.applyStep(result, layerBefore);
    }
    thePlayer.addScore(result.points);
}

void Game::switchLayers(const StepResult& result) {
    for (const Segment& segment : result.segments) {
        // Tested in this order, so a piece that meets the entrance box and a floor box
        // leaves the ball on the floor.
        const struct { const BoundingBox& box; int layer; } switches[] = {
            {layer1Box, 1}, {layer0BoxA, 0}, {layer0BoxB, 0}};
        for (const auto& layerSwitch : switches) {
            if (!layerSwitch.box.overlapsSegment(segment.from, segment.to)) continue;
            debugWrite("Bounding box hit!\n");
            theWorld->setBallLayer(layerSwitch.layer);
        }
    }
}

void Game::scoreTargets(const StepResult& result) {
    if (current == nullptr) return;
    for (const Segment& segment : result.segments) {
        bool completed = false;
        int number = 0;
        for (Target& target : current->targets) {
            ++number;
            if (!target.trigger->isHitBy(segment)) continue;
            target.hits += 1;
            debugPrintf("TARGET #%d HIT.\n", number);
            thePlayer.addScore(target.points);
            sounds.targetHit(number, segment.to);
            completed = completed || current->isComplete();
        }
        if (completed) {
            debugWrite("Mission completed.\n");
            sounds.missionCompleted();
            current = nullptr;
            return;
        }
    }
}

void Game::draw(const HudInput& input) {
    drawHud(input);
    tableLamps.follow(*this);
    theWorld->draw(!over);
    tableLamps.draw();
}

void Game::holeHit() {
    debugWrite("Hole has been hit\n");
    theWorld->requestReset();
    // Once the game is over the ball lies in the hole and meets it on every step.
    if (!over) sounds.ballLost(theBall->position());
    if (extendedGame && !over && extended.saveLostBall()) {
        putNewBall();
        return;
    }
    if (thePlayer.loseBall()) {
        if (!over) sounds.gameOver();
        over = true;  // the ball stays where it fell
        return;
    }
    if (extendedGame) extended.startBall(thePlayer.ballsLeft() == 1);
    putNewBall();
}

void Game::newGame() {
    extendedGame = false;
    over = false;
    newTopScore = false;
    thePlayer.reset();
    putNewBall();
    for (const auto& mission : allMissions) {
        for (Target& target : mission->targets) target.hits = 0;
    }
    // Without a current mission no target would ever score again.
    current = allMissions.empty() ? nullptr : allMissions.front().get();
}

void Game::newExtendedGame() {
    newGame();
    extendedGame = true;
    extended.startGame();
}

void Game::tiltBegan() {
    sounds.tilt();
    if (extendedGame) extended.tilted();
}

void Game::putNewBall() {
    theWorld->placeBall(table_frame::kNewBallStart);
    theWorld->setBallVelocity(Vector3());
}

void Game::buildFont() {
    if (!font.create(kFontFace, kFontPixelHeight)) debugWrite("No font found for the HUD; playing on without its text.\n");
}

void Game::addMission(std::unique_ptr<Mission> mission) {
    current = mission.get();
    allMissions.push_back(std::move(mission));
}

void Game::loadHighScores() {
    classicScores.load();
    extendedScores.load();
}

void Game::saveHighScores() const {
    classicScores.save();
    extendedScores.save();
}

void Game::insertTopScore() {
    if (!over || newTopScore) return;
    newTopScore = (extendedGame ? extendedScores : classicScores).insert(thePlayer.score());
    if (newTopScore) sounds.newTopScore();
}
