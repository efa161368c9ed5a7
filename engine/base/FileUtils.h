#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What became of a read or a write of a file. Tests as a bool: true only for
// `ok`. `error` says why, in words fit for a log line (the system's own text
// where the system refused).
enum class FileStatus {
    ok,
    missing,
    // The path leads, through a symbolic link, out of the writable path.
    outsideDataDirectory,
    notRegular,
    tooLarge,
    failed,
};

struct FileReadResult {
    FileStatus status = FileStatus::failed;
    std::string contents;
    std::string error;
    explicit operator bool() const { return status == FileStatus::ok; }
};

struct FileWriteResult {
    FileStatus status = FileStatus::failed;
    std::string error;
    // Not explicit: the tools' writes answer a plain success as they always
    // did (`return writeFileAtomically(...)` in a function answering bool).
    operator bool() const { return status == FileStatus::ok; }
};

// Whole-file access and the writable path, under which all of the game's
// files live.
//
// The game's own files (save, undo queue, view state, settings) go through
// readDataFile and writeDataFile, which keep them inside the writable path
// whatever lies on disk: every directory and file below the writable path is
// opened relative to its parent without following symbolic links, and a
// link is followed only when its target lies inside the writable path too.
// The writable path itself may be a link: the host chose it.
class FileUtils {
public:
    // Files larger than this are refused by readFile: a hostile or broken
    // file must not make the game allocate without bound.
    static constexpr std::size_t maxReadBytes = 64u << 20;
    // How many unreadable saves moveAside keeps beside the new one.
    static constexpr int keptUnreadableCopies = 3;

    static FileUtils& shared();

    // Always ends with '/'. Set by the host (the desktop host: --data-dir).
    // Any spelling of a directory will do ("." and "./" among them).
    const std::string& getWritablePath() const { return writablePath_; }
    void setWritablePath(std::string path);

    bool isFileExist(const std::string& path) const;
    // The whole file; nullopt when it does not exist, cannot be read, or is
    // larger than maxReadBytes.
    std::optional<std::string> readFile(const std::string& path) const;

    // Replaces the file atomically: writes a temporary file in the same
    // directory, flushes it to disk, renames it over the old one and flushes
    // the directory, so a write that reported success survives a power cut.
    // On any failure the old file is left as it was.
    FileWriteResult writeFileAtomically(const std::string& path, std::string_view contents) const;
    // Creates the directory and its parents; true when it exists afterwards.
    bool createDirectories(const std::string& path) const;

    // A file of the game, at most `maxBytes` long. Below the writable path,
    // no link leading out of it is followed (`outsideDataDirectory`); a path
    // elsewhere was named by the caller and is read as given. `missing` when
    // it does not exist (also when a directory on the way is missing);
    // `notRegular` for a directory, a device or a pipe.
    FileReadResult readDataFile(const std::string& path, std::size_t maxBytes = maxReadBytes) const;
    // writeFileAtomically for a file below the writable path; the missing
    // directories on the way are created. A link in place of the file is
    // replaced by the file; a directory link leading out of the writable path
    // refuses the write (`outsideDataDirectory`).
    FileWriteResult writeDataFile(const std::string& path, std::string_view contents) const;
    // Removes what a write killed half-way left in the directory: regular
    // files named "<name>.tmp-" and six letters or digits, the names
    // writeFileAtomically gives its temporary files. Returns how many went.
    int removeStaleTemporaryFiles(const std::string& directory) const;
    // Renames the file below the writable path to "<path>.unreadable-N",
    // N one more than the highest already there, and removes the oldest such
    // copies beyond keptUnreadableCopies. The new name, or nullopt (and the
    // file where it was) when the rename failed.
    std::optional<std::string> moveAside(const std::string& path, std::string* error = nullptr) const;

    // True when `path` lies below the writable path, compared as absolute,
    // normalised paths (links are not looked at: see readDataFile).
    bool isInsideWritablePath(const std::string& path) const;

private:
    FileUtils();
    std::string writablePath_;
};

// True for a text that can safely be one component of a path: not empty, not
// "." or "..", no '/', '\\', NUL or other control character.
bool isSafePathComponent(std::string_view component);

// True for the name of one of writeFileAtomically's temporary files.
bool isTemporaryFileName(std::string_view name);

} // namespace engine
