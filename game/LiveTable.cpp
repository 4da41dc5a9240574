/*
 * Loads a level and plays it one fixed step at a time. Loading ends in the same restart that later
 * rounds use, and whether a game already exists decides where the height map comes from. Stepping
 * needs a successful load first, as it uses the game unchecked.
 */
#include "game/LiveTable.h"

#include <filesystem>

#include "game/Mission.h"

namespace {
const char* const kHeightFileName = "height.txt";
}  // namespace

bool LiveTable::load(const std::string& levelFile) {
    // For "levels/a.txt" this gives "height.txt" in "levels"; a bare "a.txt" has an empty parent,
    // giving plain "height.txt".
    const std::filesystem::path beside = std::filesystem::path(levelFile).parent_path() / kHeightFileName;
    return load(levelFile, beside.string());
}

bool LiveTable::load(const std::string& levelFile, const std::string& heightFile) {
    debug.clear();
    if (!theLevel.load(levelFile.c_str())) return false;
    // restart() dereferences both flippers and the launcher without a check.
    if (theLevel.leftFlipper == nullptr || theLevel.rightFlipper == nullptr || theLevel.orientation == nullptr ||
        theLevel.launcher == nullptr) {
        return false;
    }
    heightPath = heightFile;
    theGame.reset();  // a new level: its height map is read afresh
    restart();
    return true;
}

void LiveTable::restart() {
    theLevel.leftFlipper->returnToRest();
    theLevel.rightFlipper->returnToRest();
    theLevel.launcher->returnToRest();
    auto fresh = std::make_unique<Game>();
    // After the first game the height map is the one that game read.
    if (theGame != nullptr) {
        fresh->bindLevel(theLevel, *theGame);
    } else {
        fresh->bindLevel(theLevel, heightPath);
    }
    // Only now does the old game go: the binding above reads from it.
    theGame = std::move(fresh);
    theGame->addMission(makeTableMission());
}

const StepResult& LiveTable::step(const FlipperKeys& keys) {
    debug.clear();
    if (keys.left) theGame->pressLeftFlipper();
    if (keys.right) theGame->pressRightFlipper();
    return theGame->update(kStepSeconds);
}
