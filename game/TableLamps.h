#pragma once
// TableLamps: the playfield's lamps (table/LampMeshes.h), lit from the game's state
// each frame and drawn over the table. In the classic game each of the mission's four
// targets lights once it is hit, and the unlit ones blink while the mission is
// current; when the mission is completed they all flash for three seconds and then
// stay lit until a new game. In the extended game (game/ExtendedLamps.h) the shots
// that count towards the current mission blink where the ball must go, the mission
// row shows the missions done (lit), the current one (blinking) and those to come
// (dark), and flashes when a mission changes; the multiplier row lights up to the
// multiplier, "extra ball" while a ramp ride collects one and "shoot again" while a
// lost ball is given back. A lit lamp's glass glows in its material's glow colour
// inside a soft halo; an unlit one is the table's own mesh, dark glass. A bumper
// (pop bumper or slingshot) that glows after a kick flashes a halo over its cap too.
// Time counts in drawn frames, so a paused game still blinks. The lamps point into
// the level's meshes, which the level owns; a level without lamp meshes has none.
// Its members live in TableLamps.cpp, and the drawing ones in TableLampsDraw.cpp,
// which only the window's library builds.

#include <array>
#include <vector>

#include "game/ExtendedLamps.h"
#include "table/LampMeshes.h"
#include "table/Level.h"

class Game;
struct Mission;

class TableLamps {
public:
    // Finds the level's lamp meshes by name.
    void bindLevel(const Level& level);
    // One frame: how bright each lamp is now. Before the table is drawn: a bumper's
    // glow counts down as it is drawn.
    void follow(const Game& game);
    // The lit lamps, over the drawn table.
    void draw() const;

    // 0 (off) to 1 (fully lit) since the last follow.
    float brightness(Lamp lamp) const { return levels[static_cast<std::size_t>(lamp)]; }
    // The mesh that shows the lamp, or none.
    const Mesh* mesh(Lamp lamp) const { return lampMeshes[static_cast<std::size_t>(lamp)]; }

private:
    // One separate insert of a lamp (a lamp may have several, like the standup
    // target's two): where its halo goes.
    struct Glass {
        Lamp lamp;
        float x, y, z;   ///< its middle
        float radius;    ///< half its larger side
    };
    void followClassicMission(const Game& game);
    void followExtendedGame(const ExtendedLamps& extended);
    void light(Lamp lamp, bool on) { levels[static_cast<std::size_t>(lamp)] = on ? 1.0f : 0.0f; }
    void drawGlass() const;
    void drawHalos() const;

    std::array<Mesh*, kLampCount> lampMeshes{};
    std::array<float, kLampCount> levels{};
    std::vector<Glass> glasses;
    // A bumper's cap, where its flash shows: the bumper, its middle and reach.
    struct Cap {
        const BumperMesh* bumper;
        float x, y, z;
        float radius;
        bool lit;
    };
    std::vector<Cap> caps;
    int frame = 0;                           ///< frames followed
    const Mission* lastMission = nullptr;    ///< the current mission at the last follow
    int flashEnd = -1;                       ///< the frame the completed mission's flashing ends
    int lastChainPlace = 0;                  ///< the extended game's mission and round at the last follow
    int chainFlashEnd = -1;                  ///< the frame the mission row's flashing ends
};
