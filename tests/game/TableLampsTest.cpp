// The playfield's lamps follow the classic mission on the shipped table: a target hit
// lights its insert, read back from the drawn frame; the unlit ones blink while the
// mission is current; a completed mission flashes them all, then leaves them lit
// until a new game. In the extended game the shots of the current mission blink and
// the mission row shows where the chain is.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "play/PlayTable.h"
#include "support/GameView.h"
#include "support/GlContext.h"
#include "table/MeshKinds.h"

namespace {

// A piece of path across the middle of band k's target (k from 0), far from any mesh.
StepResult crossingOf(float bandZ) {
    StepResult result;
    result.segments.push_back({{6.0f, 0.261f, bandZ + 0.1f}, {6.0f, 0.261f, bandZ - 0.1f}, -1});
    return result;
}
constexpr float kBandMiddles[] = {-3.5f, -5.5f, -7.5f};

StepResult standupHit() {
    StepResult result;
    result.segments.push_back({{9.0f, 0.261f, -9.0f}, {9.0f, 0.261f, -9.1f}, 2});
    return result;
}

// Where a point of the table shows in the drawn frame.
struct WindowPlace {
    int x, y;
};
WindowPlace placeOnScreen(const Vector3& middle) {
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    gluProject(middle.x, middle.y, middle.z, modelView, projection, viewport, &x, &y, &z);
    return {static_cast<int>(x), static_cast<int>(y)};
}

// Where the middle of the lamp's first piece of glass shows.
WindowPlace placeOnScreen(const Mesh& lamp) {
    Vector3 middle;
    for (const Vector3& corner : lamp.triangle(0).corners) middle += corner;
    return placeOnScreen(middle * (1.0f / 3.0f));
}

// How bright the lamp's glass shows in one drawn frame of the game: its brightest channel.
int shownBrightness(Game& game, const WindowPlace& place) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.draw(HudInput{});
    glFinish();
    const Rgb pixel = readPixel(place.x, place.y);
    return std::max({pixel.r, pixel.g, pixel.b});
}

// A lamp's brightness frame by frame: off in some frames and fully lit in others.
bool blinks(const std::vector<float>& levels) {
    return std::count(levels.begin(), levels.end(), 0.0f) > 0 && std::count(levels.begin(), levels.end(), 1.0f) > 0;
}

bool steady(const std::vector<float>& levels) {
    return std::all_of(levels.begin(), levels.end(), [](float level) { return level == 1.0f; });
}

class TableLampsTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGlContext(); }

    // The lamp's brightness over one blinking cycle and a bit, one entry per frame.
    std::vector<float> overFrames(Lamp lamp, int frames = 20) {
        std::vector<float> levels;
        for (int k = 0; k < frames; ++k) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            table.game().draw(HudInput{});
            levels.push_back(table.game().lamps().brightness(lamp));
        }
        return levels;
    }

    PlayTable table;
};

TEST_F(TableLampsTest, AHitTargetLightsItsInsertInTheDrawnFrame) {
    const GameView view;
    const Mesh* band = table.game().lamps().mesh(Lamp::band1);
    ASSERT_NE(band, nullptr) << "the shipped table has no LampBand1";
    const WindowPlace place = placeOnScreen(*band);
    // Unhit, the lamp blinks: dark in some frames, lit in others.
    std::vector<int> unhit;
    for (int frame = 0; frame < 20; ++frame) unhit.push_back(shownBrightness(table.game(), place));
    const int darkest = *std::min_element(unhit.begin(), unhit.end());
    const int brightest = *std::max_element(unhit.begin(), unhit.end());
    EXPECT_GT(brightest - darkest, 100) << "darkest " << darkest << ", brightest " << brightest;

    table.game().applyStep(crossingOf(kBandMiddles[0]));
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_GE(shownBrightness(table.game(), place), brightest - 10) << "frame " << frame << " after the hit";
    }
}

TEST_F(TableLampsTest, AKickedPopBumperFlashesOverItsCap) {
    const GameView view;
    BumperMesh* bumper = nullptr;
    for (const std::unique_ptr<Mesh>& mesh : table.level().meshes) {
        if (mesh->name().starts_with("PopBumper")) bumper = dynamic_cast<BumperMesh*>(mesh.get());
    }
    ASSERT_NE(bumper, nullptr);
    // Just beside the cap's edge, seen from the player's end: the flash's halo.
    const Vector3 beside{(bumper->boxMin().x + bumper->boxMax().x) / 2.0f, bumper->boxMax().y,
                         bumper->boxMax().z + 0.1f};
    const WindowPlace place = placeOnScreen(beside);
    const int before = shownBrightness(table.game(), place);
    StepResult result;
    bumper->respond({}, {}, {0, 0, -1}, {0, 0, 1}, 0.0f, 0.0f, result);
    EXPECT_GT(shownBrightness(table.game(), place), before + 40);
}

TEST_F(TableLampsTest, UnhitTargetsBlinkHitOnesStayLitAndACompletedMissionFlashesThenStays) {
    EXPECT_TRUE(blinks(overFrames(Lamp::band2)));
    EXPECT_TRUE(blinks(overFrames(Lamp::standupTarget)));
    EXPECT_EQ(overFrames(Lamp::shootAgain), std::vector<float>(20, 0.0f)) << "no lamp of the classic game";

    table.game().applyStep(crossingOf(kBandMiddles[1]));
    EXPECT_TRUE(steady(overFrames(Lamp::band2)));
    EXPECT_TRUE(blinks(overFrames(Lamp::band3)));

    table.game().applyStep(crossingOf(kBandMiddles[0]));
    table.game().applyStep(crossingOf(kBandMiddles[2]));
    table.game().applyStep(standupHit());
    ASSERT_EQ(table.game().currentMission(), nullptr) << "the mission should be completed";
    // Three seconds of flashing, then lit for good.
    EXPECT_TRUE(blinks(overFrames(Lamp::band1, 90)));
    EXPECT_TRUE(steady(overFrames(Lamp::band1, 30)));
    EXPECT_TRUE(steady(overFrames(Lamp::standupTarget, 30)));

    table.game().newGame();
    EXPECT_TRUE(blinks(overFrames(Lamp::band1)));
}

TEST_F(TableLampsTest, TheExtendedGameBlinksItsMissionsShotsAndShowsItsPlaceInTheChain) {
    const std::vector<float> dark(20, 0.0f);
    table.game().newExtendedGame();
    // The first mission is the classic one: its bands and the standup target count.
    EXPECT_TRUE(blinks(overFrames(Lamp::band1)));
    EXPECT_TRUE(blinks(overFrames(Lamp::standupTarget)));
    EXPECT_TRUE(blinks(overFrames(Lamp::mission1)));
    EXPECT_EQ(overFrames(Lamp::mission2), dark);
    EXPECT_EQ(overFrames(Lamp::rampRide), dark) << "the ramp does not count in the first mission";
    EXPECT_EQ(overFrames(Lamp::multiplier2), dark);

    table.game().applyStep(crossingOf(kBandMiddles[0]));
    EXPECT_EQ(overFrames(Lamp::band1), dark) << "a shot done no longer asks to be made";
    EXPECT_TRUE(blinks(overFrames(Lamp::band2)));
}

}  // namespace
