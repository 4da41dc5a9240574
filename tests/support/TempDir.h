#pragma once
// A fresh temporary folder that becomes the working directory while the object lives
// (the game reads and writes its files in the working directory). Removed afterwards.

#include <filesystem>
#include <string>

class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return folder; }

    // Writes a file in the folder (binary, exactly the given bytes).
    void write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file of the folder; empty when it cannot be read.
    std::string read(const std::string& name) const;

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};
