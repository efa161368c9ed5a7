#pragma once

#include "host/Log.h"

#include <string>
#include <vector>

namespace testing_support {

// Collects host-log lines for the life of the object (and restores the
// default sink afterwards).
class LogCapture {
public:
    struct Line {
        host::LogPriority priority;
        std::string tag;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(const std::string& message) const;
    bool contains(host::LogPriority priority, const std::string& message) const;
    int count(const std::string& message) const;

private:
    std::vector<Line> lines_;
};

// A fresh, empty writable path for one test, removed afterwards.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    // Ends with '/'.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Path of a file under tests/fixtures.
std::string fixturePath(const std::string& name);
// Path of a file under the source tree (samples/..., fuzz/corpus/...).
std::string sourcePath(const std::string& relative);
std::string readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::string& contents);

} // namespace testing_support
