#pragma once
// The replay file's layout, shared by its writer and its reader. Numbers are little
// endian; counts are unsigned LEB128 (seven bits a byte, low first).
//
//   "PINBREPL"  u16 version  u64 level hash  u64 height-grid hash  the table's state
//           (game/TableState.h)
//   frames: entries of  count unchanged frames before it, u8 what changed, the changes
//           (see the bits below), ended by  count unchanged frames, u8 0
//   count frames  i32 score  i32 balls left  u64 state hash  u64 checksum
//
// A frame that changes nothing since the one before it (the same controls held, the
// same HUD and view, no launch) costs nothing but its share of a count, so a game
// costs a few bytes a second. The floats that change (the launcher's charge and the
// camera's angles) are written as their bits XORed with the previous value's, which
// leaves small counts for small changes. The checksum is FNV-1a over every byte
// before it.

#include <cstdint>
#include <string>
#include <string_view>

namespace replay_coding {

inline constexpr std::string_view kMagic = "PINBREPL";
inline constexpr std::uint16_t kVersion = 1;

// What an entry's changes byte says follows it, in this order.
inline constexpr std::uint8_t kControlsFollow = 0x01;   ///< u8 of the control bits below
inline constexpr std::uint8_t kHudFollows = 0x02;       ///< u8 of the HUD bits below
inline constexpr std::uint8_t kChargeFollows = 0x04;    ///< count: the charge's bits XOR the last
inline constexpr std::uint8_t kYawFollows = 0x08;       ///< count: the yaw's bits XOR the last
inline constexpr std::uint8_t kPitchFollows = 0x10;     ///< count: the pitch's bits XOR the last
inline constexpr std::uint8_t kLaunchFollows = 0x20;    ///< u32: the launch power's bits
inline constexpr std::uint8_t kKnownChanges = 0x3f;

inline constexpr std::uint8_t kLeftFlipperBit = 0x01;
inline constexpr std::uint8_t kRightFlipperBit = 0x02;
inline constexpr std::uint8_t kNudgeRightBit = 0x04;
inline constexpr std::uint8_t kNudgeLeftBit = 0x08;
inline constexpr std::uint8_t kNewGameBit = 0x10;
inline constexpr std::uint8_t kNewExtendedGameBit = 0x20;
inline constexpr std::uint8_t kTiltBeganBit = 0x40;
inline constexpr std::uint8_t kKnownControls = 0x7f;

inline constexpr std::uint8_t kHelpShownBit = 0x01;
inline constexpr std::uint8_t kTiltedBit = 0x02;
inline constexpr std::uint8_t kTiltWarningBit = 0x04;
inline constexpr std::uint8_t kLauncherChargingBit = 0x08;
inline constexpr std::uint8_t kKnownHud = 0x0f;

// Bytes before the frames at least, and after them.
inline constexpr std::size_t kSmallestHeader = kMagic.size() + 2 + 8 + 8;
inline constexpr std::size_t kTrailerAfterCount = 4 + 4 + 8;
inline constexpr std::size_t kChecksumBytes = 8;

inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a of the bytes, going on from hash (kFnvOffset for a fresh one).
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset);

void putCount(std::string& out, std::uint32_t value);
void putU16(std::string& out, std::uint16_t value);
void putU32(std::string& out, std::uint32_t value);
void putU64(std::string& out, std::uint64_t value);

// Reads from the front of in, which it shortens; false (in unchanged or partly read)
// when the bytes run out or a count is longer than five bytes or beyond 32 bits.
bool takeCount(std::string_view& in, std::uint32_t& value);
bool takeU8(std::string_view& in, std::uint8_t& value);
bool takeU16(std::string_view& in, std::uint16_t& value);
bool takeU32(std::string_view& in, std::uint32_t& value);
bool takeU64(std::string_view& in, std::uint64_t& value);

}  // namespace replay_coding
