#pragma once

#include <string>

// A puzzle file put where the phone's host keeps it: "caf.xml" in the
// puzzle's directory under the writable path (QVAppUtils::getDataDir), the
// identifier read from the file's header (family, variant and serial
// number joined). `dapplo run`'s install and `dapplo render` use it.
struct InstalledPuzzle {
    std::string id;
    // The puzzle's directory, without a trailing '/'.
    std::string directory;
    // Empty when the file was installed; otherwise why not, without the
    // command's name ("cannot read FILE").
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// Reads `path` (as given, size-capped like every read), checks that it is
// an XML document whose header names a usable directory, and writes it as
// the directory's "caf.xml", replacing the old one atomically. On failure
// nothing is written.
InstalledPuzzle installPuzzleFile(const std::string& path);
