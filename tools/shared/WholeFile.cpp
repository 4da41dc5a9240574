/*
 * Writes to a sibling file named with an added .partial and renames it over the target; either
 * failure removes the partial file.
 */
#include "tools/shared/WholeFile.h"

#include <cstdio>
#include <fstream>

bool writeWholeFile(const char* tool, const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path partial = target.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the stream is tested only afterwards; a disk that
        // fills up may show no error before this.
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, partial.string().c_str());
            std::filesystem::remove(partial);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot replace %s: %s\n", tool, target.string().c_str(), error.message().c_str());
        std::filesystem::remove(partial);
        return false;
    }
    return true;
}
