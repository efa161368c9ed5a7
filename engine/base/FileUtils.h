#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file access and the writable path, under which all of the game's
// files live.
class FileUtils {
public:
    // Files larger than this are refused by readFile: a hostile or broken
    // file must not make the game allocate without bound.
    static constexpr std::size_t maxReadBytes = 64u << 20;

    static FileUtils& shared();

    // Always ends with '/'. Set by the host (the desktop host: --data-dir).
    const std::string& getWritablePath() const { return writablePath_; }
    void setWritablePath(std::string path);

    bool isFileExist(const std::string& path) const;
    // The whole file; nullopt when it does not exist, cannot be read, or is
    // larger than maxReadBytes.
    std::optional<std::string> readFile(const std::string& path) const;

    // Replaces the file atomically: writes a temporary file in the same
    // directory, flushes it to disk and renames it over the old one. On any
    // failure the old file is left as it was and false is returned.
    bool writeFileAtomically(const std::string& path, std::string_view contents) const;
    // Creates the directory and its parents; true when it exists afterwards.
    bool createDirectories(const std::string& path) const;

    // True when `path`, once normalised, lies inside the writable path.
    bool isInsideWritablePath(const std::string& path) const;

private:
    FileUtils();
    std::string writablePath_;
};

// True for a text that can safely be one component of a path: not empty, not
// "." or "..", no '/', '\\', NUL or other control character.
bool isSafePathComponent(std::string_view component);

} // namespace engine
