/*
 * Keeps one process-wide table of file calls, filled with the system's own on first use. Callers
 * share it by reference, so a replaced pointer stays in force until restoreFileSystemCalls
 * overwrites the whole table.
 */
#include "engine/base/FileSystemCalls.h"

#include <cstdio>

#include <unistd.h>

namespace engine {

namespace {

FileSystemCalls systemDefaults()
{
    return {
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fromDirectory, const char* from, int toDirectory, const char* to) {
            return ::renameat(fromDirectory, from, toDirectory, to);
        },
    };
}

} // namespace

FileSystemCalls& fileSystemCalls()
{
    static FileSystemCalls calls = systemDefaults();
    return calls;
}

void restoreFileSystemCalls() { fileSystemCalls() = systemDefaults(); }

} // namespace engine
