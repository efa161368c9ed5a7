#include "engine/base/FileUtils.h"

#include "engine/base/FileSystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// How many links below the writable path one lookup follows before it gives
// up (a loop of links inside the directory).
constexpr int maxLinksFollowed = 8;

constexpr const char* linkOutsideText = "a symbolic link leads out of the data directory";

std::string systemError(int error) { return std::system_category().message(error); }

// Runs `call` again as long as a signal interrupts it.
template <class Call>
auto retryInterrupted(Call call)
{
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

using Components = std::vector<std::string>;

// The components of `path` below `base`, both taken as absolute and
// normalised; nullopt when `path` is not strictly below `base`.
std::optional<Components> componentsBelow(const std::string& base, const std::string& path)
{
    std::error_code error;
    fs::path root = fs::absolute(base, error).lexically_normal();
    if (error)
        return std::nullopt;
    if (root.has_relative_path() && !root.has_filename())
        root = root.parent_path();
    fs::path target = fs::absolute(path, error).lexically_normal();
    if (error)
        return std::nullopt;
    Components parts;
    for (const fs::path& part : target.lexically_relative(root)) {
        std::string text = part.string();
        if (text.empty() || text == ".")
            continue;
        if (text == "..")
            return std::nullopt;
        parts.push_back(std::move(text));
    }
    if (parts.empty())
        return std::nullopt;
    return parts;
}

std::string joined(const std::string& base, const Components& parts, std::size_t count)
{
    std::string path = base;
    for (std::size_t i = 0; i < count; ++i) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += parts[i];
    }
    return path;
}

bool isLinkAt(int directory, const std::string& name)
{
    struct stat status {};
    return ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// Where the link at the first `count` components leads, as components below
// the writable path, followed by the components after it; nullopt when it
// leads out of the writable path or nowhere.
std::optional<Components> resolveInside(const std::string& base, const Components& parts, std::size_t count)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(joined(base, parts, count).c_str(), nullptr), &std::free);
    std::unique_ptr<char, decltype(&std::free)> realBase(::realpath(base.c_str(), nullptr), &std::free);
    if (!real || !realBase)
        return std::nullopt;
    std::optional<Components> inside = componentsBelow(realBase.get(), real.get());
    if (!inside)
        return std::nullopt;
    inside->insert(inside->end(), parts.begin() + static_cast<std::ptrdiff_t>(count), parts.end());
    return inside;
}

struct OpenedDirectory {
    Descriptor directory;
    FileStatus status = FileStatus::failed;
    std::string error;
    // The directory's components below the writable path, links resolved.
    Components path;
};

// Opens the directory `parts` below the writable path `base` one component
// at a time, each relative to its parent and without following links; a
// link is followed only when it stays inside `base`. With `create`, missing
// directories are made on the way.
OpenedDirectory openDirectoryBelow(const std::string& base, Components parts, bool create, int linksLeft = maxLinksFollowed)
{
    OpenedDirectory opened;
    Descriptor current(retryInterrupted([&] { return ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!current && errno == ENOENT && create) {
        std::error_code error;
        fs::create_directories(base, error);
        current.reset(retryInterrupted([&] { return ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    }
    if (!current) {
        opened.status = errno == ENOENT ? FileStatus::missing : FileStatus::failed;
        opened.error = systemError(errno);
        return opened;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const char* name = parts[i].c_str();
        auto openNext = [&] { return ::openat(current.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); };
        int next = retryInterrupted(openNext);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.get(), name, 0777) != 0 && errno != EEXIST) {
                opened.error = systemError(errno);
                return opened;
            }
            next = retryInterrupted(openNext);
        }
        if (next < 0) {
            int error = errno;
            if ((error == ELOOP || error == ENOTDIR) && isLinkAt(current.get(), parts[i])) {
                std::optional<Components> resolved = resolveInside(base, parts, i + 1);
                if (!resolved || linksLeft <= 0) {
                    opened.status = FileStatus::outsideDataDirectory;
                    opened.error = linkOutsideText;
                    return opened;
                }
                return openDirectoryBelow(base, std::move(*resolved), create, linksLeft - 1);
            }
            // A file where a directory should be: nothing can be read below
            // it, as if the directory were missing; a write fails.
            bool missing = error == ENOENT || (error == ENOTDIR && !create);
            opened.status = missing ? FileStatus::missing : FileStatus::failed;
            opened.error = systemError(error);
            return opened;
        }
        current.reset(next);
    }
    opened.directory = std::move(current);
    opened.status = FileStatus::ok;
    opened.path = std::move(parts);
    return opened;
}

std::string temporaryName(const std::string& name)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string result = name + ".tmp-";
    for (int i = 0; i < 6; ++i)
        result += letters[pick(random)];
    return result;
}

FileWriteResult failedWrite(std::string what, int error)
{
    return {FileStatus::failed, std::move(what) + ": " + systemError(error)};
}

// Writes `contents` to `name` in the open directory: a new temporary file
// beside it, flushed, renamed over the old one, then the directory flushed.
FileWriteResult writeInDirectory(int directory, const std::string& name, std::string_view contents)
{
    FileSystemCalls& calls = fileSystemCalls();
    // Made by open with mode 0666, so the process umask applies as to any
    // new file of ours, without reading the umask (which means setting it).
    std::string temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryName(name);
        file.reset(retryInterrupted([&] {
            return ::openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        }));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        return failedWrite("cannot create a temporary file", errno);

    auto discard = [&](std::string what, int error) {
        file.reset();
        ::unlinkat(directory, temporary.c_str(), 0);
        return failedWrite(std::move(what), error);
    };
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = calls.write(file.get(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return discard("write failed", written < 0 ? errno : ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (retryInterrupted([&] { return calls.fsync(file.get()); }) != 0)
        return discard("flush failed", errno);
    // Not retried on EINTR: the descriptor is gone either way on Linux.
    if (::close(file.release()) != 0 && errno != EINTR)
        return discard("close failed", errno);
    if (calls.renameat(directory, temporary.c_str(), directory, name.c_str()) != 0)
        return discard("rename failed", errno);
    // The rename lives in the directory; until the directory is flushed a
    // power cut may bring the old file back.
    if (retryInterrupted([&] { return calls.fsync(directory); }) != 0)
        return failedWrite("the directory could not be flushed after the rename", errno);
    return {FileStatus::ok, {}};
}

// The whole of an open file, refused when it is not a regular file or is
// larger than `maxBytes`.
FileReadResult readOpenFile(int fd, std::size_t maxBytes)
{
    FileReadResult result;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.error = systemError(errno);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.status = FileStatus::notRegular;
        result.error = "not a regular file";
        return result;
    }
    auto tooLarge = [&] {
        result.status = FileStatus::tooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        result.contents.clear();
        return result;
    };
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return tooLarge();
    result.contents.resize(static_cast<std::size_t>(status.st_size));
    std::size_t have = 0;
    for (;;) {
        // One byte more than the cap is asked for at the end, to notice a
        // file that grew since fstat.
        if (have == result.contents.size())
            result.contents.resize(std::min(maxBytes + 1, have + 4096));
        if (have == result.contents.size())
            return tooLarge();
        ssize_t got = ::read(fd, result.contents.data() + have, result.contents.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = systemError(errno);
            result.contents.clear();
            return result;
        }
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
        if (have > maxBytes)
            return tooLarge();
    }
    result.contents.resize(have);
    result.status = FileStatus::ok;
    return result;
}

FileReadResult readBelow(const std::string& base, Components parts, std::size_t maxBytes, int linksLeft)
{
    FileReadResult result;
    std::string name = parts.back();
    parts.pop_back();
    OpenedDirectory opened = openDirectoryBelow(base, parts, false, linksLeft);
    if (opened.status != FileStatus::ok) {
        result.status = opened.status;
        result.error = std::move(opened.error);
        return result;
    }
    // Non-blocking, so that a pipe put in place of the file cannot stall the
    // engine's thread before it is seen not to be a regular file.
    Descriptor file(retryInterrupted([&] {
        return ::openat(opened.directory.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }));
    if (!file) {
        int error = errno;
        if (error == ELOOP && isLinkAt(opened.directory.get(), name)) {
            opened.path.push_back(name);
            std::optional<Components> resolved = resolveInside(base, opened.path, opened.path.size());
            if (!resolved || linksLeft <= 0) {
                result.status = FileStatus::outsideDataDirectory;
                result.error = linkOutsideText;
                return result;
            }
            return readBelow(base, std::move(*resolved), maxBytes, linksLeft - 1);
        }
        result.status = error == ENOENT ? FileStatus::missing : FileStatus::failed;
        result.error = systemError(error);
        return result;
    }
    return readOpenFile(file.get(), maxBytes);
}

// The N of "<name>.unreadable-N", or -1 for any other name.
long unreadableNumber(std::string_view candidate, std::string_view name)
{
    std::string prefix = std::string(name) + ".unreadable-";
    if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0)
        return -1;
    long number = 0;
    for (char c : candidate.substr(prefix.size())) {
        if (c < '0' || c > '9' || number > 100000000)
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The names in the open directory (the descriptor stays open).
std::vector<std::string> namesIn(int directory)
{
    std::vector<std::string> names;
    int copy = ::dup(directory);
    if (copy < 0)
        return names;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return names;
    }
    while (dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

} // namespace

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

FileWriteResult FileUtils::writeFileAtomically(const std::string& path, std::string_view contents) const
{
    if (isInsideWritablePath(path))
        return writeDataFile(path, contents);
    fs::path target(path);
    if (!target.has_filename())
        return {FileStatus::failed, "no file name"};
    fs::path directory = target.parent_path();
    if (!directory.empty() && !createDirectories(directory.string()))
        return {FileStatus::failed, "cannot create the directory " + directory.string()};
    std::string directoryText = directory.empty() ? std::string(".") : directory.string();
    Descriptor opened(retryInterrupted([&] { return ::open(directoryText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!opened)
        return failedWrite("cannot open the directory", errno);
    return writeInDirectory(opened.get(), target.filename().string(), contents);
}

FileReadResult FileUtils::readDataFile(const std::string& path, std::size_t maxBytes) const
{
    std::optional<Components> parts = componentsBelow(writablePath_, path);
    if (parts)
        return readBelow(writablePath_, std::move(*parts), maxBytes, maxLinksFollowed);
    // Named by the caller, not found in the data directory: read as given.
    Descriptor file(retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!file) {
        FileReadResult result;
        result.status = errno == ENOENT ? FileStatus::missing : FileStatus::failed;
        result.error = systemError(errno);
        return result;
    }
    return readOpenFile(file.get(), maxBytes);
}

FileWriteResult FileUtils::writeDataFile(const std::string& path, std::string_view contents) const
{
    std::optional<Components> parts = componentsBelow(writablePath_, path);
    if (!parts)
        return {FileStatus::outsideDataDirectory, "not inside the data directory"};
    std::string name = parts->back();
    parts->pop_back();
    OpenedDirectory opened = openDirectoryBelow(writablePath_, std::move(*parts), true);
    if (opened.status != FileStatus::ok)
        return {opened.status, std::move(opened.error)};
    return writeInDirectory(opened.directory.get(), name, contents);
}

int FileUtils::removeStaleTemporaryFiles(const std::string& directory) const
{
    std::optional<Components> parts = componentsBelow(writablePath_, directory);
    if (!parts)
        return 0;
    OpenedDirectory opened = openDirectoryBelow(writablePath_, std::move(*parts), false);
    if (opened.status != FileStatus::ok)
        return 0;
    int removed = 0;
    for (const std::string& name : namesIn(opened.directory.get())) {
        struct stat status {};
        if (!isTemporaryFileName(name) ||
            ::fstatat(opened.directory.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlinkat(opened.directory.get(), name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

std::optional<std::string> FileUtils::moveAside(const std::string& path, std::string* error) const
{
    auto fail = [&](std::string text) -> std::optional<std::string> {
        if (error)
            *error = std::move(text);
        return std::nullopt;
    };
    std::optional<Components> parts = componentsBelow(writablePath_, path);
    if (!parts)
        return fail("not inside the data directory");
    std::string name = parts->back();
    parts->pop_back();
    OpenedDirectory opened = openDirectoryBelow(writablePath_, std::move(*parts), false);
    if (opened.status != FileStatus::ok)
        return fail(opened.error);
    std::vector<long> numbers;
    for (const std::string& existing : namesIn(opened.directory.get()))
        if (long number = unreadableNumber(existing, name); number >= 0)
            numbers.push_back(number);
    std::sort(numbers.begin(), numbers.end());
    long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string aside = name + ".unreadable-" + std::to_string(next);
    int directory = opened.directory.get();
    if (fileSystemCalls().renameat(directory, name.c_str(), directory, aside.c_str()) != 0)
        return fail(systemError(errno));
    ::fsync(directory);
    // The oldest copies beyond the few kept go; a directory that was put
    // where the file should be is left alone.
    numbers.push_back(next);
    for (std::size_t i = 0; i + keptUnreadableCopies < numbers.size(); ++i) {
        std::string old = name + ".unreadable-" + std::to_string(numbers[i]);
        struct stat status {};
        if (::fstatat(directory, old.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode))
            ::unlinkat(directory, old.c_str(), 0);
    }
    opened.path.push_back(aside);
    return joined(writablePath_, opened.path, opened.path.size());
}

bool FileUtils::isInsideWritablePath(const std::string& path) const
{
    return !path.empty() && componentsBelow(writablePath_, path).has_value();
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

bool isTemporaryFileName(std::string_view name)
{
    constexpr std::string_view marker = ".tmp-";
    constexpr std::size_t suffix = 6;
    if (name.size() <= marker.size() + suffix)
        return false;
    std::size_t at = name.size() - suffix - marker.size();
    if (name.substr(at, marker.size()) != marker)
        return false;
    for (char c : name.substr(name.size() - suffix))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

} // namespace engine
