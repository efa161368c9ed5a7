#include "tools/dapplo/ScriptedHost.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using testing_support::readWholeFile;
using testing_support::sourcePath;

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Runs tests/app/scripts/<name>.script in a fresh data directory and
// answers its output, with the directory's path written as $DATA/ and the
// fixtures' as $FIXTURES.
std::string runScript(const std::string& name)
{
    engine::AutoreleasePool pool;
    testing_support::TempDataDir dataDir;
    std::string script = readWholeFile(sourcePath("tests/app/scripts/" + name + ".script"));
    script = replaceAll(script, "$FIXTURES", sourcePath("tests/fixtures"));
    script = replaceAll(script, "$DATA/", dataDir.path());
    std::ostringstream out;
    {
        ScriptedHost host(out, ScriptedHost::Options{dataDir.path(), "dapplo"});
        std::istringstream in(script);
        host.run(in);
    }
    return replaceAll(replaceAll(out.str(), dataDir.path(), "$DATA/"), sourcePath("tests/fixtures"), "$FIXTURES");
}

// A session's output is what a bug report quotes: it is pinned line by line.
TEST(ScriptedHostTest, SessionsPrintTheirPinnedOutput)
{
    for (const char* name : {"neutral-answers", "change-codes", "unsafe-identifier", "assistant", "commands", "surface"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runScript(name), readWholeFile(sourcePath(std::string("tests/app/scripts/") + name + ".expected")));
    }
}

// The example session of samples/scripts, run the way its comment says
// (paths from the repository's root, the picture in the current
// directory, here the data directory): it opens the heart, taps and draws
// the board.
TEST(ScriptedHostTest, SampleSessionTapsAndRendersTheBoard)
{
    engine::AutoreleasePool pool;
    testing_support::TempDataDir dataDir;
    std::string script = readWholeFile(sourcePath("samples/scripts/tap-and-render.txt"));
    script = replaceAll(script, "install samples/", "install " + sourcePath("samples/"));
    script = replaceAll(script, "render tap-and-render.png", "render " + dataDir.path() + "tap-and-render.png");
    std::ostringstream out;
    {
        ScriptedHost host(out, ScriptedHost::Options{dataDir.path(), "dapplo"});
        std::istringstream in(script);
        host.run(in);
    }
    std::string output = out.str();
    EXPECT_EQ(output.find("\"error\""), std::string::npos) << output;
    EXPECT_NE(output.find("{\"native\": \"nativeHasUndo\", \"result\": true}"), std::string::npos) << output;
    const std::string picture = dataDir.path() + "tap-and-render.png";
    EXPECT_NE(output.find("{\"render\": \"" + picture + "\", \"width\": 1080, \"height\": 1920}"), std::string::npos)
        << output;

    // The picture: the background around the board (its colour over the
    // cleared frame, through its blend factors), and the board's white
    // undecided cells. The 5 by 5 board is fitted across the width below
    // a margin of 20: cells of 208 pixels from (20, 20), top down.
    engine::Image* image = engine::Image::create();
    ASSERT_TRUE(image->initWithPngFile(picture));
    ASSERT_EQ(image->getWidth(), 1080);
    ASSERT_EQ(image->getHeight(), 1920);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = image->getData().data() + (static_cast<std::size_t>(y) * 1080 + x) * 4;
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(5, 1915), (engine::Color4B{0xE3, 0xDD, 0xBB, 0xFF}));
    EXPECT_EQ(pixel(1075, 5), (engine::Color4B{0xE3, 0xDD, 0xBB, 0xFF}));
    // Cell 0 (top-left) and cell 24 (bottom-right) hold no clue and are
    // undecided: white.
    EXPECT_EQ(pixel(20 + 104, 20 + 104), (engine::Color4B{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(pixel(20 + 4 * 208 + 104, 20 + 4 * 208 + 104), (engine::Color4B{0xFF, 0xFF, 0xFF, 0xFF}));
    // The tapped middle cell (12) is painted in the puzzle's colour 1
    // (2B3A55), away from its digit and the cursor's frame.
    EXPECT_EQ(pixel(20 + 2 * 208 + 24, 20 + 2 * 208 + 24), (engine::Color4B{0x2B, 0x3A, 0x55, 0xFF}));
}

} // namespace
