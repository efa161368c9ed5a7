/*
 * Gives tests a capture of the host log, a data directory of their own, and simple file access.
 * Both classes change process-wide state in the constructor and put it back in the destructor.
 * Captures must not overlap: the end of one removes the sink of the other.
 */
#include "tests/support/TestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

LogCapture::LogCapture()
{
    // The sink holds `this`, so it must be removed before the object dies.
    host::setLogSink([this](host::LogPriority priority, std::string_view tag, std::string_view message) {
        lines_.push_back({priority, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() { host::setLogSink(nullptr); }

bool LogCapture::contains(const std::string& message) const { return count(message) > 0; }

bool LogCapture::contains(host::LogPriority priority, const std::string& message) const
{
    for (const auto& line : lines_)
        if (line.priority == priority && line.message == message)
            return true;
    return false;
}

// The whole message must be equal; a part of it does not count.
int LogCapture::count(const std::string& message) const
{
    int n = 0;
    for (const auto& line : lines_)
        if (line.message == message)
            ++n;
    return n;
}

TempDataDir::TempDataDir() : previous_(engine::FileUtils::shared().getWritablePath())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dapplo-test-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs a mutable buffer.
    char* made = mkdtemp(pattern.data());
    path_ = std::string(made ? made : pattern.c_str()) + "/";
    engine::FileUtils::shared().setWritablePath(path_);
    engine::Settings::shared().reset();
}

TempDataDir::~TempDataDir()
{
    std::error_code error;
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(path_, error);
    engine::FileUtils::shared().setWritablePath(previous_);
    engine::Settings::shared().reset();
}

std::string sourcePath(const std::string& relative)
{
    const char* root = std::getenv("DAPPLO_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

std::string fixturePath(const std::string& name) { return sourcePath("tests/fixtures/" + name); }

std::string readWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeWholeFile(const std::string& path, const std::string& contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

} // namespace testing_support
