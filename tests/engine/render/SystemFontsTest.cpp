#include "engine/render/SystemFonts.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Android's lookup on a directory laid out as a phone's, and one of the
// app's own in front of it.
TEST(SystemFontsTest, FontDirectoriesAreSearchedInOrderByTheFamilysFileNames)
{
    testing_support::TempDataDir data;
    const std::string app = data.path() + "app/";
    const std::string system = data.path() + "system/";
    std::filesystem::create_directories(app);
    std::filesystem::create_directories(system + "NotoSerif-Regular.ttf"); // a directory, not a font
    for (const char* file : {"Roboto-Regular.ttf", "DroidSans.ttf", "DejaVuSans.ttf", "NotoSans-Regular.otf"})
        testing_support::writeWholeFile(system + file, "font");
    testing_support::writeWholeFile(app + "DejaVuSans-Regular.ttf", "font");

    struct Case {
        const char* family;
        std::string file;
    } cases[] = {
        {"sans-serif", system + "Roboto-Regular.ttf"},
        {"Helvetica", system + "Roboto-Regular.ttf"},
        {"", system + "Roboto-Regular.ttf"},
        // The app's directory comes first, whichever of the names it holds.
        {"DejaVu Sans", app + "DejaVuSans-Regular.ttf"},
        {"Noto Sans", system + "NotoSans-Regular.otf"},
        {"Droid Sans", system + "DroidSans.ttf"},
        {"Noto Serif", ""},
        {"Comic Sans", ""},
        {"../system/Roboto-Regular", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.family);
        EXPECT_EQ(engine::findFontInDirectories(row.family, {app, system}), row.file);
    }
    EXPECT_EQ(engine::findFontInDirectories("sans-serif", {}), "");
}

} // namespace
