/*
 * Adds up ball and game records per policy, first in each thread's tally and then across tallies.
 * A ball becomes a tally of one and goes through the same merge as a whole thread's results, so
 * both paths share their arithmetic. Games are added directly, so their add and merge must be kept
 * in step by hand. Sums do not depend on the order of adding; the fault list does, and is
 * therefore sorted on every merge.
 */
#include "tools/tablecheck/ReportTally.h"

#include <algorithm>

namespace {

// The band of a launch speed, or -1 below the first.
int launchBand(float speed) {
    // Written as a negated comparison so that a NaN speed also gives -1.
    if (!(speed >= kBandLow)) return -1;
    // Speed 33 gives 13 / 5 = 2.6, so band 2; speed 60 would give 8 and is held to band 5, which
    // therefore takes everything from 45 up.
    return std::min(static_cast<int>((speed - kBandLow) / kBandWidth), kLaunchBands - 1);
}

template <typename Number>
void addUp(std::vector<long long>& total, const std::vector<Number>& values) {
    // Lists may differ in length: the total grows with zeros to fit the longer one, and a shorter
    // one adds only to the entries it has.
    if (total.size() < values.size()) total.resize(values.size(), 0);
    for (size_t k = 0; k < values.size(); ++k) total[k] += values[k];
}

template <typename Number, std::size_t Size>
void addUp(std::array<Number, Size>& total, const std::array<Number, Size>& values) {
    for (size_t k = 0; k < Size; ++k) total[k] += values[k];
}

// Faults of the same ball compare as equal, leaving their order to the stable sort.
bool earlierInThePlan(const BallFault& a, const BallFault& b) {
    return a.policy != b.policy ? a.policy < b.policy : a.ball < b.ball;
}

}  // namespace

namespace {
// One ball's tally, which add merges as it merges another thread's.
BallTally tallyOf(const BallRecord& r) {
    // A field added to BallTally must be set here and summed in merge, or it is lost from the
    // report.
    BallTally one;
    one.balls = 1;
    ++one.endings[static_cast<size_t>(r.ending)];
    if (r.ending == Ending::drained) ++one.drains[static_cast<size_t>(r.region)];
    one.lives[r.lifeSteps] = 1;
    one.points[r.points] = 1;
    one.pointsTotal = r.points;
    addUp(one.targetPoints, r.targetPoints);
    addUp(one.targetHits, r.targetHits);
    addUp(one.contacts, r.contacts);
    one.missions = r.missions;
    one.layerOneEntries = r.layerOneEntries;
    one.rampRides = r.rampRides;
    one.laneShots = r.laneShots;
    for (const Fault& f : r.faults) ++one.faultBalls[static_cast<size_t>(f.kind)];
    const int band = launchBand(r.launchSpeed);
    // A launch below the first band still counts in everything above; only band figures may follow
    // this return.
    if (band < 0) return one;
    ++one.bandBalls[static_cast<size_t>(band)];
    if (r.ending == Ending::drained && r.lostEarly) ++one.bandLostEarly[static_cast<size_t>(band)];
    return one;
}
}  // namespace

void BallTally::add(const BallRecord& r) { merge(tallyOf(r)); }

void BallTally::merge(const BallTally& o) {
    balls += o.balls;
    addUp(endings, o.endings);
    addUp(drains, o.drains);
    report_figures::addCounts(lives, o.lives);
    report_figures::addCounts(points, o.points);
    pointsTotal += o.pointsTotal;
    addUp(targetPoints, o.targetPoints);
    addUp(targetHits, o.targetHits);
    addUp(contacts, o.contacts);
    missions += o.missions;
    layerOneEntries += o.layerOneEntries;
    rampRides += o.rampRides;
    laneShots += o.laneShots;
    addUp(faultBalls, o.faultBalls);
    addUp(bandBalls, o.bandBalls);
    addUp(bandLostEarly, o.bandLostEarly);
}

void GameTally::add(const GameRecord& g) {
    ++games;
    ++play[g.playSteps];
    ++scores[g.score];
    ++missions[g.tally.missions];
    playSteps += g.playSteps;
    stillSteps += g.stillSteps;
    awards += g.tally.awards;
    ballSaves += g.tally.ballSaves;
    extraBalls += g.tally.extraBalls;
    // A game counts once however many rounds it went: rounds 2 and 5 both add 1.
    chainsCompleted += g.round > 1 ? 1 : 0;
    givenUp += g.givenUp ? 1 : 0;
}

void GameTally::merge(const GameTally& o) {
    games += o.games;
    report_figures::addCounts(play, o.play);
    report_figures::addCounts(scores, o.scores);
    report_figures::addCounts(missions, o.missions);
    playSteps += o.playSteps;
    stillSteps += o.stillSteps;
    awards += o.awards;
    ballSaves += o.ballSaves;
    extraBalls += o.extraBalls;
    chainsCompleted += o.chainsCompleted;
    givenUp += o.givenUp;
}

void ReportTally::add(const BallRecord& record) {
    // The record's policy indexes the list directly, so the tally must have been built with enough
    // policies.
    balls[static_cast<size_t>(record.policy)].add(record);
    ++ballCount;
    if (record.ending == Ending::drained) drains.add(record.drainPoint);
    for (const Fault& f : record.faults) faults.push_back({record.policy, record.ball, record.seed, f});
}

void ReportTally::add(const GameRecord& record) {
    games[static_cast<size_t>(record.policy)].add(record);
    ++gameCount;
}

void ReportTally::merge(const ReportTally& other) {
    // Policies pair up by index, and those beyond the shorter list are left out.
    for (size_t p = 0; p < balls.size() && p < other.balls.size(); ++p) balls[p].merge(other.balls[p]);
    for (size_t p = 0; p < games.size() && p < other.games.size(); ++p) games[p].merge(other.games[p]);
    ballCount += other.ballCount;
    gameCount += other.gameCount;
    drains.merge(other.drains);
    // Threads take plays in turn, so appending faults of balls 0 and 2 and then of ball 1 leaves
    // them out of order until the sort.
    faults.insert(faults.end(), other.faults.begin(), other.faults.end());
    // A ball's faults come from one tally, in its own order, which the sort keeps.
    std::stable_sort(faults.begin(), faults.end(), earlierInThePlan);
}
