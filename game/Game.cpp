#include "game/Game.h"

#include "platform/DebugChannel.h"
#include "table/MeshKinds.h"
#include "table/TableFrame.h"

Game& Game::instance() {
    static Game* const game = new Game();  // lives until the process ends
    return *game;
}

// The hole's response runs inside the physics step, so holeHit is entered while the
// update is in progress: it only changes the player, the over flag, the sounds and the
// world's reset request, ball position and ball velocity.
Game::Game()
    : theBall(std::make_unique<Ball>(table_frame::kFirstBallStart, Vector3(), table_frame::kBallRadius)),
      theWorld(std::make_unique<World>(*theBall, [this] { holeHit(); })) {}

const StepResult& Game::update(float dt) {
    StepResult& result = theWorld->step(dt);
    applyStep(result);
    if (extendedGame) extended.advance(dt, !result.launches.empty());
    sounds.stepped(result, theBall->position(), theBall->velocity(), dt, over);
    return result;
}

void Game::bindLevel(const Level& level, const std::string& heightFile) {
    theWorld->bindLevel(level, heightFile);
    bindRules(level);
}

void Game::bindLevel(const Level& level, const Game& boundBefore) {
    theWorld->bindLevel(level, *boundBefore.theWorld);
    bindRules(level);
}

void Game::bindRules(const Level& level) {
    sounds.bindLevel(level);
    extended.bindLevel(level);
    tableLamps.bindLevel(level);
}

void Game::applyStep(StepResult& result) {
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

void Game::scoreTargets(StepResult& result) {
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
            result.targetHits.push_back({number, target.points, segment.to});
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

// The launcher lies on the floor: a ball put there with the ramp's layer (lost on the
// ramp, or a new game started while it rode it) would take its heights from the ramp's
// grid wherever the two differ.
void Game::putNewBall() {
    theWorld->placeBall(table_frame::kNewBallStart);
    theWorld->setBallLayer(0);
    theWorld->setBallVelocity(Vector3());
}

void Game::copyRules(RulesState& out) const {
    out.score = thePlayer.score();
    out.ballsLeft = thePlayer.ballsLeft();
    out.over = over;
    out.currentMission = -1;
    out.targetHits.clear();
    for (std::size_t m = 0; m < allMissions.size(); ++m) {
        if (allMissions[m].get() == current) out.currentMission = static_cast<int>(m);
        for (const Target& target : allMissions[m]->targets) out.targetHits.push_back(target.hits);
    }
    out.extendedGame = extendedGame;
    extended.copyState(out.extended);
}

bool Game::restoreRules(const RulesState& state) {
    std::size_t targets = 0;
    for (const auto& mission : allMissions) targets += mission->targets.size();
    if (state.targetHits.size() != targets || state.currentMission >= static_cast<int>(allMissions.size()) ||
        state.extended.shots.touched.size() != extended.state().shots.touched.size()) {
        return false;
    }
    extended.restore(state.extended);
    thePlayer.restore(state.score, state.ballsLeft);
    over = state.over;
    current = state.currentMission < 0 ? nullptr : allMissions[static_cast<std::size_t>(state.currentMission)].get();
    auto hits = state.targetHits.begin();
    for (const auto& mission : allMissions) {
        for (Target& target : mission->targets) target.hits = *hits++;
    }
    extendedGame = state.extendedGame;
    return true;
}

void Game::addMission(std::unique_ptr<Mission> mission) {
    current = mission.get();
    allMissions.push_back(std::move(mission));
}

void Game::loadHighScores() {
    classicScores.load();
    extendedScores.load();
}

void Game::saveHighScores() {
    classicScores.save();
    extendedScores.save();
}

void Game::insertTopScore() {
    if (!over || newTopScore) return;
    newTopScore = (extendedGame ? extendedScores : classicScores).insert(thePlayer.score());
    if (newTopScore) sounds.newTopScore();
}
