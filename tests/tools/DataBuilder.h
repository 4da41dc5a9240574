#pragma once
// Running a tool that writes shipped data (the table builder, the sound builder) and
// comparing what it writes with data/.

#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path kDataFolder = std::filesystem::path(PINBALL_SOURCE_DIR) / "data";

// The whole file, or empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

// Runs the tool on the folder; its exit status, or -1 when it did not exit.
int runDataBuilder(const char* toolPath, const std::filesystem::path& folder);

// Runs the tool into a fresh folder and expects each named file to be there, not
// empty and the same as the file of that name in data/.
void expectBuilderReproducesData(const char* toolPath, const std::vector<std::string>& fileNames);

// The tool refuses a folder that is not there and writes nothing.
void expectBuilderRefusesAMissingFolder(const char* toolPath);
