#pragma once
// The picture of a check: the table seen from above (walls, ramps, flippers, bumpers),
// with how often the ball was in each place shaded in, where balls drained and where
// each fault happened marked, all from the report (its TableDrawing and DensityGrid).
// Written as a PNG.

#include <string>

#include "tools/tablecheck/CheckReport.h"

// Whether writeTablePicture could write path, asked before any ball plays: a regular
// file or none there, in a folder that takes a new file (or a file it can rewrite in
// place). False with the message writeTablePicture would give.
bool pictureCanBeWritten(const std::string& path, std::string& error);

// False with a message when the file cannot be written (no half-written file is left).
bool writeTablePicture(const std::string& path, const CheckReport& report, std::string& error);
