#pragma once
// Writing a tool's output file whole: the bytes go beside the target first and are
// renamed into place, so the target is either the old file or the whole new one.

#include <filesystem>
#include <string>

// False after a line on standard error naming the tool and the file.
bool writeWholeFile(const char* tool, const std::filesystem::path& target, const std::string& bytes);
