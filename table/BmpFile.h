#pragma once
// Reading a texture file: its header first, then its pixel rows alone, straight into
// the image, once the file's real size shows they are all there; so a huge, sparse or
// lying file costs no more than a good one of its image size, which is bounded. A
// directory, FIFO or device named as the texture is refused unread. No GL here.

#include <optional>
#include <string>

#include "table/BmpImage.h"

// The image in the file, as decodeBmp decodes it. On failure returns nothing and sets
// problem to one line (no line end) naming the file; a missing file leaves problem
// empty (it is reported by the caller's own line alone).
std::optional<BmpImage> readBmpFile(const std::string& fileName, std::string& problem);
