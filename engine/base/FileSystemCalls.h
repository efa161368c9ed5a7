#pragma once

#include <cstddef>

#include <sys/types.h>

namespace engine {

// The system calls through which FileUtils writes, as replaceable pointers:
// the defaults are the system's own. Tests put in calls that fail, are
// interrupted by a signal or record their order; nothing else changes them.
struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*renameat)(int fromDirectory, const char* from, int toDirectory, const char* to);
};

FileSystemCalls& fileSystemCalls();
// Puts the system's own calls back.
void restoreFileSystemCalls();

} // namespace engine
