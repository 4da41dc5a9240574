#pragma once
// The playfield's art, painted from the table itself: the field's colour, the outline
// of every wall, guide and post where it stands on the floor, a ring round every
// insert and mark, the bands of the mission's first three targets, sunbursts under the
// pop bumpers, a glow round the slingshots and the game's title. The image spans the
// playfield mesh's box seen from above, as the game lays it (table/Mesh.h).

#include "tools/tablebuilder/BitmapWriter.h"
#include "tools/tablebuilder/Table.h"

// 512 x 1024 pixels: about 47 pixels a unit across the table and 51 up it, more than
// the game's window shows from its start-up view, and 1.5 MB as a BMP file.
inline constexpr int kPlayfieldTextureWidth = 512;
inline constexpr int kPlayfieldTextureHeight = 1024;

// The art for the table's playfield: the mesh whose material names the playfield's
// texture file. Throws when the table has none.
RgbImage paintPlayfield(const Table& table);
