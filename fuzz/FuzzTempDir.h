#pragma once

#include "engine/base/FileSystemCalls.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A directory of the target's own under the system's temporary directory,
// "dapplo-fuzz-<name>-XXXXXX/" (with the '/'), made on the first call and
// removed with all it holds when the process exits: libFuzzer ends a run
// with exit(), so each run of scripts/fuzz.sh leaves nothing behind. A
// crash (abort) leaves it, beside the crashing input, for whoever looks.
// One directory a process: later calls answer the first one's, whatever
// name they pass.
//
// The first call also makes the game's writes skip their flushes to disk:
// nothing in the directory needs to survive a power cut, and a flush takes
// milliseconds, most of an input's time in the targets that save.
inline const std::string& fuzzTemporaryDirectory(const char* name)
{
    struct Directory {
        explicit Directory(const char* name)
            : path((std::filesystem::temp_directory_path() / ("dapplo-fuzz-" + std::string(name) + "-XXXXXX")).string())
        {
            if (!mkdtemp(path.data())) {
                std::perror("mkdtemp");
                std::abort();
            }
            path += '/';
        }
        ~Directory()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Directory directory(name);
    static const bool unflushed = [] {
        engine::fileSystemCalls().fsync = [](int) { return 0; };
        return true;
    }();
    (void)unflushed;
    return directory.path;
}
