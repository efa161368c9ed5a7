#include "engine/base/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::shared()
{
    // Never destroyed: objects that live as long as the process may still
    // call in from their destructors at exit.
    static auto* utils = new FileUtils();
    return *utils;
}

FileUtils::FileUtils()
{
    const char* home = std::getenv("HOME");
    setWritablePath(std::string(home ? home : "/tmp") + "/.local/share/dapplo/");
}

void FileUtils::setWritablePath(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    writablePath_ = std::move(path);
}

bool FileUtils::isFileExist(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) const
{
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return std::nullopt;
    auto size = fs::file_size(path, error);
    if (error || size > maxReadBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.read(contents.data(), static_cast<std::streamsize>(size));
    contents.resize(static_cast<std::size_t>(in.gcount()));
    return contents;
}

bool FileUtils::createDirectories(const std::string& path) const
{
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view contents) const
{
    fs::path target(path);
    fs::path directory = target.parent_path();
    if (!directory.empty() && !createDirectories(directory.string()))
        return false;
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private (0600); give the replacement the mode
    // any new file of ours would have, so a rewrite does not change it.
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (ok && left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            ok = false;
        else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

bool FileUtils::isInsideWritablePath(const std::string& path) const
{
    // Lexical, like every path we build: the paths come from our own
    // components, which isSafePathComponent has already checked.
    std::string base = fs::path(writablePath_).lexically_normal().string();
    std::string candidate = fs::path(path).lexically_normal().string();
    return candidate.size() > base.size() && candidate.compare(0, base.size(), base) == 0;
}

bool isSafePathComponent(std::string_view component)
{
    if (component.empty() || component == "." || component == "..")
        return false;
    for (unsigned char c : component)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace engine
