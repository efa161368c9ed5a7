// The game's own files below the writable path: links, spellings of the
// directory, leftovers of killed writes, unreadable files moved aside, and
// what a write does at the level of system calls.
#include "engine/base/FileSystemCalls.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::readWholeFile;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

namespace fs = std::filesystem;

namespace {

// Runs on across tests, so a test that uses it sets it to 0 first.
int umaskCalls = 0;

} // namespace

// Counts the process's umask calls: reading the umask means setting it, a
// race with every other thread that creates files meanwhile.
extern "C" mode_t umask(mode_t mask)
{
    ++umaskCalls;
    // Goes to the kernel directly, because calling umask here would call this very function again.
    return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

// Gives each test a data directory of its own as the writable path and puts the real system calls
// back afterwards, so that a replacement made by one test does not reach the next.
class FileUtilsDataFilesTest : public testing::Test {
protected:
    void TearDown() override { restoreFileSystemCalls(); }

    TempDataDir dataDir;
    // Somewhere the game must never read or write.
    TempDataDir outside;
    FileUtils& files = FileUtils::shared();

    // A TempDataDir makes its directory the writable path, and `outside` is constructed after
    // `dataDir`, so the path has to be pointed back at `dataDir` here.
    void SetUp() override { files.setWritablePath(dataDir.path()); }
};

TEST_F(FileUtilsDataFilesTest, LinksLeadingOutOfTheDataDirectoryAreNotFollowed)
{
    writeWholeFile(outside.path() + "queue.xml", "secret");
    // Two ways out are set up: `linked` is itself a link to the outside directory, while `own` is
    // a real directory that holds a link to the outside file.
    fs::create_directories(dataDir.path() + "dapplo/puzzles");
    fs::create_directory_symlink(outside.path(), dataDir.path() + "dapplo/puzzles/linked");
    fs::create_directories(dataDir.path() + "dapplo/puzzles/own");
    fs::create_symlink(outside.path() + "queue.xml", dataDir.path() + "dapplo/puzzles/own/queue.xml");

    // A directory link leading outside: its files are missing for reading
    // and writing alike.
    std::string throughDirectory = dataDir.path() + "dapplo/puzzles/linked/queue.xml";
    FileReadResult read = files.readDataFile(throughDirectory);
    EXPECT_EQ(read.status, FileStatus::outsideDataDirectory);
    EXPECT_EQ(read.contents, "");
    FileWriteResult written = files.writeDataFile(throughDirectory, "mine");
    EXPECT_EQ(written.status, FileStatus::outsideDataDirectory);
    EXPECT_EQ(written.error, "a symbolic link leads out of the data directory");
    // A file that does not exist yet is refused as well, so the check has to cover the directories
    // on the way and not just the file.
    EXPECT_EQ(files.writeFileAtomically(dataDir.path() + "dapplo/puzzles/linked/new.xml", "x").status,
              FileStatus::outsideDataDirectory);
    EXPECT_FALSE(fs::exists(outside.path() + "new.xml"));

    // A file link leading outside: not read; a write replaces the link.
    std::string linkedFile = dataDir.path() + "dapplo/puzzles/own/queue.xml";
    EXPECT_EQ(files.readDataFile(linkedFile).status, FileStatus::outsideDataDirectory);
    // The write ends in a rename, which replaces the link itself instead of going through it, so
    // the file outside keeps its text.
    ASSERT_TRUE(files.writeDataFile(linkedFile, "mine"));
    EXPECT_FALSE(fs::is_symlink(linkedFile));
    EXPECT_EQ(readWholeFile(linkedFile), "mine");
    EXPECT_EQ(readWholeFile(outside.path() + "queue.xml"), "secret");
}

TEST_F(FileUtilsDataFilesTest, LinksThatStayInsideAreFollowed)
{
    fs::create_directories(dataDir.path() + "real");
    writeWholeFile(dataDir.path() + "real/file.xml", "inside");
    fs::create_directory_symlink(dataDir.path() + "real", dataDir.path() + "alias");
    // A relative link counts from the directory that holds it: alias/other.xml leads to
    // real/other.xml and from there to real/file.xml.
    fs::create_symlink("file.xml", dataDir.path() + "real/other.xml");
    EXPECT_EQ(files.readDataFile(dataDir.path() + "alias/file.xml").contents, "inside");
    EXPECT_EQ(files.readDataFile(dataDir.path() + "alias/other.xml").contents, "inside");
    ASSERT_TRUE(files.writeDataFile(dataDir.path() + "alias/new.xml", "new"));
    EXPECT_EQ(readWholeFile(dataDir.path() + "real/new.xml"), "new");
    // A loop of links ends in a refusal, not a hang.
    fs::create_directory_symlink(dataDir.path() + "loop", dataDir.path() + "loop");
    EXPECT_FALSE(files.readDataFile(dataDir.path() + "loop/file.xml"));
}

TEST_F(FileUtilsDataFilesTest, WhatIsNotAPlainFileIsRefusedWithItsReason)
{
    std::string directory = dataDir.path() + "save.xml";
    fs::create_directories(directory);
    std::string pipe = dataDir.path() + "pipe.xml";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string large = dataDir.path() + "large.xml";
    writeWholeFile(large, "<x/>");
    // The file is now 100 bytes long, one more than the cap of 99 used in the loop. The last check
    // reads it with a cap of 100, so a file of exactly the cap's size is still accepted.
    fs::resize_file(large, 100);
    struct Case {
        const char* name;
        std::string path;
        FileStatus status;
        const char* error;
    };
    const Case cases[] = {
        {"missing", dataDir.path() + "none.xml", FileStatus::missing, "No such file or directory"},
        {"missing directory", dataDir.path() + "none/save.xml", FileStatus::missing, "No such file or directory"},
        {"a directory", directory, FileStatus::notRegular, "not a regular file"},
        // Opened without blocking: a pipe with no writer must not stall.
        {"a pipe", pipe, FileStatus::notRegular, "not a regular file"},
        {"over the cap", large, FileStatus::tooLarge, "larger than 99 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadResult read = files.readDataFile(c.path, 99);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        // The result must test false as well, so that a caller can check it without looking at the
        // status.
        EXPECT_FALSE(read);
    }
    EXPECT_EQ(files.readDataFile(large, 100).contents.size(), 100u);
}

TEST_F(FileUtilsDataFilesTest, AnySpellingOfTheDataDirectoryWorks)
{
    // The working directory belongs to the whole process, so it is remembered here and put back
    // after the loop.
    fs::path previous = fs::current_path();
    fs::current_path(dataDir.path());
    fs::create_directories("sub");
    // The first four spellings name the data directory itself, the last three its subdirectory
    // `sub`.
    for (const char* spelling : {".", "./", "./sub/..", "sub/../", "sub", "./sub/", ".//sub"}) {
        SCOPED_TRACE(spelling);
        files.setWritablePath(spelling);
        std::string path = files.getWritablePath() + "dapplo/puzzles/abcx/abcx0007/save.xml";
        EXPECT_TRUE(files.isInsideWritablePath(path));
        // For the `sub` spellings this path still lies in the temporary directory, but it is
        // outside the writable path in force, and that is what counts.
        EXPECT_FALSE(files.isInsideWritablePath(files.getWritablePath() + "../elsewhere.xml"));
        ASSERT_TRUE(files.writeDataFile(path, spelling));
        EXPECT_EQ(files.readDataFile(path).contents, spelling);
    }
    fs::current_path(previous);
    // Each pass stores its own spelling, so each directory shows the last one that led to it:
    // "sub/../" for the data directory and ".//sub" for its subdirectory.
    EXPECT_EQ(readWholeFile(dataDir.path() + "dapplo/puzzles/abcx/abcx0007/save.xml"), "sub/../");
    EXPECT_EQ(readWholeFile(dataDir.path() + "sub/dapplo/puzzles/abcx/abcx0007/save.xml"), ".//sub");
}

TEST_F(FileUtilsDataFilesTest, StaleTemporaryFilesOfOurNamingAreRemovedAndNothingElse)
{
    std::string directory = dataDir.path() + "puzzle/";
    // This name fits the pattern of a temporary file, but it belongs to a directory, which must
    // stay.
    fs::create_directories(directory + "kept.xml.tmp-ABCdef");
    // The pattern is a file name, then `.tmp-`, then exactly six letters or digits.
    for (const char* name : {"save.xml.tmp-AbC123", "queue.xml.tmp-zzzzzz", "gui.xml.tmp-000000"})
        writeWholeFile(directory + name, "half a file");
    // Near misses that must stay: a plain name, endings of one, five and seven characters, one
    // with an underscore among its six, and one with no file name before `.tmp-`.
    const char* kept[] = {"save.xml", "notes.tmp-1", "save.xml.tmp-AbC12", "save.xml.tmp-AbC1234", "save.xml.tmp-AbC1_3",
                          ".tmp-ABCDEF"};
    for (const char* name : kept)
        writeWholeFile(directory + name, "keep");
    // The name fits, but it is a link. Its target does not exist, so the check below asks about
    // the link itself, as fs::exists would follow it and say no.
    fs::create_symlink(outside.path() + "x", directory + "link.xml.tmp-ABCDEF");

    EXPECT_EQ(files.removeStaleTemporaryFiles(directory), 3);
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(directory + name)) << name;
    EXPECT_TRUE(fs::is_directory(directory + "kept.xml.tmp-ABCdef"));
    EXPECT_TRUE(fs::is_symlink(directory + "link.xml.tmp-ABCDEF"));
    EXPECT_FALSE(fs::exists(directory + "save.xml.tmp-AbC123"));
    EXPECT_EQ(files.removeStaleTemporaryFiles(outside.path()), 0);
}

TEST_F(FileUtilsDataFilesTest, MovedAsideCopiesAreNumberedAndOnlyAFewKept)
{
    std::string path = dataDir.path() + "puzzle/save.xml";
    for (int i = 1; i <= 5; ++i) {
        writeWholeFile(path, "broken " + std::to_string(i));
        // The number goes on rising although older copies are removed along the way, so the
        // highest number is the newest copy.
        EXPECT_EQ(files.moveAside(path).value_or(""), path + ".unreadable-" + std::to_string(i));
        EXPECT_FALSE(fs::exists(path));
    }
    // Copy i must survive only if it is among the last keptUnreadableCopies: if that were 2, the
    // condition i > 3 would keep copies 4 and 5.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(fs::exists(path + ".unreadable-" + std::to_string(i)), i > 5 - FileUtils::keptUnreadableCopies) << i;
    EXPECT_EQ(readWholeFile(path + ".unreadable-5"), "broken 5");
    std::string error;
    // The last pass moved the file away, so there is nothing to move: the result is empty and the
    // reason comes back through the pointer.
    EXPECT_FALSE(files.moveAside(path, &error).has_value());
    EXPECT_EQ(error, "No such file or directory");
}

// The calls a write makes, in order, with whether their descriptor is a
// directory.
std::vector<std::string> calls;

// Tells the descriptor of a data file from that of its directory. The status starts zeroed, so a
// failed fstat gives "file".
std::string kindOf(int fd)
{
    struct stat status {};
    ::fstat(fd, &status);
    return S_ISDIR(status.st_mode) ? "directory" : "file";
}

TEST_F(FileUtilsDataFilesTest, AWriteFlushesTheFileThenRenamesThenFlushesTheDirectory)
{
    // The list is global and outlives a test, so it has to start empty.
    calls.clear();
    // Each replacement notes its call and then passes it on, so the write really takes place and
    // its result can be read back.
    fileSystemCalls().write = [](int fd, const void* data, std::size_t size) {
        calls.push_back("write " + kindOf(fd));
        return ::write(fd, data, size);
    };
    fileSystemCalls().fsync = [](int fd) {
        calls.push_back("fsync " + kindOf(fd));
        return ::fsync(fd);
    };
    fileSystemCalls().renameat = [](int from, const char* a, int to, const char* b) {
        calls.push_back("rename");
        return ::renameat(from, a, to, b);
    };
    ASSERT_TRUE(files.writeDataFile(dataDir.path() + "a/save.xml", "saved"));
    // Flushing the file before the rename keeps the name from pointing, after a power cut, at
    // contents that never reached the disk. Flushing the directory afterwards makes the rename
    // itself last.
    EXPECT_EQ(calls, (std::vector<std::string>{"write file", "fsync file", "rename", "fsync directory"}));
    EXPECT_EQ(readWholeFile(dataDir.path() + "a/save.xml"), "saved");
}

TEST_F(FileUtilsDataFilesTest, InterruptedCallsAreRetriedAndShortWritesContinued)
{
    // Static, so that the lambdas can use it without capturing it; for the same reason it is set
    // to 0 in a statement of its own. Writes and flushes share the one count.
    static int interruptions;
    interruptions = 0;
    // Every other call is interrupted by a signal; the others write at most
    // three bytes.
    fileSystemCalls().write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (interruptions++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, size < 3 ? size : 3);
    };
    fileSystemCalls().fsync = [](int fd) {
        if (interruptions++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::fsync(fd);
    };
    ASSERT_TRUE(files.writeDataFile(dataDir.path() + "save.xml", "a longer text"));
    EXPECT_EQ(readWholeFile(dataDir.path() + "save.xml"), "a longer text");
    // The text has 13 characters, which at three a time take five writes (3, 3, 3, 3, 1). Each
    // comes after one interruption, so ten calls pass before the first flush, and the flushes must
    // add more.
    EXPECT_GT(interruptions, 10);
}

TEST_F(FileUtilsDataFilesTest, AFailedWriteSaysWhatTheSystemSaidAndKeepsTheOldFile)
{
    std::string path = dataDir.path() + "save.xml";
    writeWholeFile(path, "old");
    struct Case {
        const char* name;
        // Installs the failure for one case by replacing a single system call.
        void (*fail)();
        const char* error;
        // Tells whether the new contents are expected at the path in spite of the reported error.
        bool replaced;
    };
    const Case cases[] = {
        {"full disk",
         [] {
             fileSystemCalls().write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         },
         "write failed: No space left on device", false},
        {"flush fails",
         [] {
             fileSystemCalls().fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "flush failed: Input/output error", false},
        {"rename refused",
         [] {
             fileSystemCalls().renameat = [](int, const char*, int, const char*) {
                 errno = EACCES;
                 return -1;
             };
         },
         "rename failed: Permission denied", false},
        // The new file is in place, but the write cannot promise it survives
        // a power cut; it says so.
        {"directory flush fails",
         [] {
             fileSystemCalls().fsync = [](int fd) {
                 // Plain files are flushed for real, so the write gets past its rename and fails
                 // only at the directory.
                 if (kindOf(fd) == "directory") {
                     errno = EIO;
                     return -1;
                 }
                 return ::fsync(fd);
             };
         },
         "the directory could not be flushed after the rename: Input/output error", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeWholeFile(path, "old");
        c.fail();
        FileWriteResult written = files.writeDataFile(path, "new");
        // Comes before the checks and the next case, which would otherwise inherit this failure on
        // top of its own.
        restoreFileSystemCalls();
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(readWholeFile(path), c.replaced ? "new" : "old");
        // Counts whatever lies beside save.xml: a failed write has to remove its temporary file.
        int entries = 0;
        for (const auto& entry : fs::directory_iterator(dataDir.path()))
            entries += entry.path().filename() != "save.xml";
        EXPECT_EQ(entries, 0);
    }
}

TEST_F(FileUtilsDataFilesTest, NewFilesTakeTheUmaskWithoutTheUmaskBeingTouched)
{
    // Sets the umask by a direct system call, which the counter does not see.
    mode_t previous = static_cast<mode_t>(::syscall(SYS_umask, 027));
    umaskCalls = 0;
    ASSERT_TRUE(files.writeDataFile(dataDir.path() + "d/save.xml", "x"));
    // This path is not below the writable path, yet writeFileAtomically accepts it, unlike a path
    // below it that a link leads out of.
    ASSERT_TRUE(files.writeFileAtomically(outside.path() + "elsewhere.xml", "x"));
    EXPECT_EQ(umaskCalls, 0);
    ::syscall(SYS_umask, previous);
    // With a umask of 027 a new file gets 0666 & ~027 = 0640, and a directory created on the way
    // gets 0777 & ~027 = 0750.
    EXPECT_EQ(fs::status(dataDir.path() + "d/save.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(dataDir.path() + "d").permissions(), fs::perms::owner_all | fs::perms::group_read |
                                                                  fs::perms::group_exec);
}

TEST(SettingsFileTest, ABrokenOrOversizedFileIsLoggedAndGivesDefaults)
{
    TempDataDir dir;
    std::string path = dir.path() + "settings.xml";
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        std::string line;
    };
    // The broken text is 47 bytes long, so byte 46, counted from 0, is its last one: the `=` with
    // no value behind it.
    const Case cases[] = {
        {"broken", [](const std::string& p) { writeWholeFile(p, "<settings><entry key=\"Settings-AutoFill\" value="); },
         "Settings: " + path + " is broken (Error parsing element attribute at byte 46): defaults are used"},
        {"oversized",
         [](const std::string& p) {
             writeWholeFile(p, "<settings/>");
             // One byte over the cap, which is 64 * 1024 * 1024 = 67108864 bytes.
             fs::resize_file(p, FileUtils::maxReadBytes + 1);
         },
         "Settings: " + path + " not read (larger than 67108864 bytes): defaults are used"},
        {"a directory",
         [](const std::string& p) {
             // The case before left a file here, which has to go before a directory can take its
             // name.
             fs::remove(p);
             fs::create_directories(p);
         },
         "Settings: " + path + " not read (not a regular file): defaults are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path);
        // Forgets the values loaded so far, so that the next lookup goes back to the file.
        Settings::shared().reset();
        // Has to be in place before the lookup, because that is when the file is read and the
        // warning logged.
        LogCapture log;
        EXPECT_TRUE(Settings::shared().getBoolForKey("Settings-AutoFill", true));
        EXPECT_TRUE(log.contains(host::LogPriority::Warn, c.line));
    }
}

} // namespace
