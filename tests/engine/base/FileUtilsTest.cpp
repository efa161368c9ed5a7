/*
 * Writes and reads real files in a temporary directory through the shared FileUtils, and stores
 * settings there through the shared Settings. Each test first creates a TempDataDir, whose
 * directory becomes the writable path that both shared objects use. Settings answers from memory
 * once it has loaded, so a test that wants to see what is in the file calls reset before the
 * lookup.
 */
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using testing_support::readWholeFile;
using testing_support::TempDataDir;
using testing_support::writeWholeFile;

TEST(FileUtilsTest, AtomicWriteReplacesTheWholeFile)
{
    TempDataDir dir;
    auto& files = FileUtils::shared();
    // The directories a and b do not exist yet; the write has to create them.
    std::string path = dir.path() + "a/b/file.xml";
    ASSERT_TRUE(files.writeFileAtomically(path, "first version, long"));
    // Shorter than the first text, so a write that did not replace the whole file would leave a
    // tail of the old one.
    ASSERT_TRUE(files.writeFileAtomically(path, "second"));
    EXPECT_EQ(files.readFile(path).value_or(""), "second");
    EXPECT_FALSE(files.readFile(dir.path() + "missing").has_value());
    // A directory where the file should be: the write fails, nothing is left.
    EXPECT_FALSE(files.writeFileAtomically(dir.path() + "a", "x"));
}

TEST(FileUtilsTest, PathComponentsAndConfinement)
{
    TempDataDir dir;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "tab\there"})
        EXPECT_FALSE(isSafePathComponent(bad)) << bad;
    // The explicit length of 5 takes in the zero byte and the `x` behind it; a plain C string
    // would end at "nul" and be accepted.
    EXPECT_FALSE(isSafePathComponent(std::string_view("nul\0x", 5)));
    EXPECT_TRUE(isSafePathComponent("dapplo0101"));
    auto& files = FileUtils::shared();
    EXPECT_TRUE(files.isInsideWritablePath(dir.path() + "x/y"));
    // Begins with the writable path as text but leaves it through `..`, so comparing prefixes
    // would not be enough.
    EXPECT_FALSE(files.isInsideWritablePath(dir.path() + "x/../../etc"));
    EXPECT_FALSE(files.isInsideWritablePath("/etc/passwd"));
}

TEST(SettingsTest, ValuesSurviveAFlushAndAReload)
{
    TempDataDir dir;
    auto& settings = Settings::shared();
    EXPECT_TRUE(settings.getBoolForKey("Settings-PrecisionCursor", true));
    settings.setBoolForKey("Settings-ShowErrors", true);
    ASSERT_TRUE(settings.flush());
    // Without this the value would come from memory and say nothing about the file.
    settings.reset();
    EXPECT_TRUE(settings.getBoolForKey("Settings-ShowErrors", false));
    EXPECT_FALSE(settings.getBoolForKey("Settings-AutoFill", false));
}

TEST(FileUtilsTest, FileLargerThanTheCapIsNotRead)
{
    TempDataDir dir;
    std::string path = dir.path() + "huge.xml";
    // Sparse: the size is there without the disk space.
    writeWholeFile(path, "<x/>");
    std::filesystem::resize_file(path, FileUtils::maxReadBytes + 1);
    EXPECT_FALSE(FileUtils::shared().readFile(path).has_value());
    std::filesystem::resize_file(path, 4);
    EXPECT_EQ(FileUtils::shared().readFile(path).value_or(""), "<x/>");
    EXPECT_FALSE(FileUtils::shared().readFile(dir.path()).has_value()); // a directory
}

TEST(SettingsTest, FileLivesUnderTheWritablePathAndABrokenOneGivesDefaults)
{
    TempDataDir dir;
    auto& settings = Settings::shared();
    settings.setBoolForKey("Settings-AutoFill", true);
    ASSERT_TRUE(settings.flush());
    EXPECT_NE(readWholeFile(dir.path() + "settings.xml").find("Settings-AutoFill"), std::string::npos);

    // The stored value was true, so the false read back below can only be the default. The second
    // lookup asks with true, which shows that each call gets its own default.
    writeWholeFile(dir.path() + "settings.xml", "<settings><entry key=\"Settings-AutoFill\" value=");
    settings.reset();
    EXPECT_FALSE(settings.getBoolForKey("Settings-AutoFill", false));
    EXPECT_TRUE(settings.getBoolForKey("Settings-PrecisionCursor", true));
    // Another writable path is another settings file.
    {
        TempDataDir other;
        EXPECT_FALSE(Settings::shared().getBoolForKey("Settings-AutoFill", false));
    }
}
