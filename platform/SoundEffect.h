#pragma once
// The game's sounds and the files they are read from, in the working folder like the
// table. tools/soundbuilder writes every one of these files.

#include <array>
#include <cstddef>

enum class SoundEffect {
    flipperUp,
    flipperDown,
    popBumper,
    slingshot,
    wallHit,
    launch,
    target,
    missionCompleted,
    hole,
    tilt,
    gameOver,
    topScore,
};

inline constexpr std::size_t kSoundEffectCount = 12;

struct SoundEffectFile {
    SoundEffect effect;
    const char* name;      ///< as the debug channel names it
    const char* fileName;
};

// In the order of SoundEffect.
inline constexpr std::array<SoundEffectFile, kSoundEffectCount> kSoundEffectFiles = {{
    {SoundEffect::flipperUp, "flipper up", "flipperup.wav"},
    {SoundEffect::flipperDown, "flipper down", "flipperdown.wav"},
    {SoundEffect::popBumper, "pop bumper", "popbumper.wav"},
    {SoundEffect::slingshot, "slingshot", "slingshot.wav"},
    {SoundEffect::wallHit, "wall", "wall.wav"},
    {SoundEffect::launch, "launch", "launch.wav"},
    {SoundEffect::target, "target", "target.wav"},
    {SoundEffect::missionCompleted, "mission completed", "mission.wav"},
    {SoundEffect::hole, "hole", "hole.wav"},
    {SoundEffect::tilt, "tilt", "tilt.wav"},
    {SoundEffect::gameOver, "game over", "gameover.wav"},
    {SoundEffect::topScore, "top score", "topscore.wav"},
}};

inline constexpr const SoundEffectFile& soundEffectFile(SoundEffect effect) {
    return kSoundEffectFiles[static_cast<std::size_t>(effect)];
}

// The ball's rolling is one loop rendered at three rising pitches; the mixer crossfades
// between neighbours, since it cannot change a sound's pitch itself.
inline constexpr std::array<const char*, 3> kRollingFiles = {"rolling1.wav", "rolling2.wav", "rolling3.wav"};
