/*
 * Computes the two FNV-1a hashes that tie a replay to its table, one over the level file's raw
 * bytes and one over the height grid in memory. identifyTable() fills the grid's hash first, so a
 * failed file read leaves the identity half filled.
 */
#include "game/Replay.h"

#include <bit>

#include "game/ReplayCoding.h"
#include "platform/RegularFile.h"

namespace {
// The level file is hashed a piece at a time: a table of a million triangles is tens
// of megabytes.
constexpr std::size_t kHashPieceBytes = 1 << 16;
}  // namespace

bool hashFileBytes(const char* name, std::uint64_t& hash, std::string& problem) {
    RegularFile file;
    if (file.open(name) != FileOpen::opened) {
        problem = file.problem();
        return false;
    }
    hash = replay_coding::kFnvOffset;
    std::string piece;
    // A piece shorter than 65536 bytes ends the loop. Passing the running hash back in gives the
    // same result as hashing the file whole.
    do {
        piece.clear();
        if (!file.read(kHashPieceBytes, piece)) {
            problem = "it cannot be read";
            return false;
        }
        hash = replay_coding::fnv1a(piece, hash);
    } while (piece.size() == kHashPieceBytes);
    return true;
}

bool identifyTable(const char* levelFile, const std::vector<float>& heightGrid, TableIdentity& table,
                   std::string& problem) {
    table.heightGrid = hashHeightGrid(heightGrid);
    return hashFileBytes(levelFile, table.levelFile, problem);
}

std::uint64_t hashHeightGrid(const std::vector<float>& heightGrid) {
    std::string bytes;
    bytes.reserve(heightGrid.size() * sizeof(float));
    // Hashing bits rather than values means 0.0 and -0.0 count as different grids.
    for (const float height : heightGrid) replay_coding::putU32(bytes, std::bit_cast<std::uint32_t>(height));
    return replay_coding::fnv1a(bytes);
}
