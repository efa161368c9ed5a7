#include "tools/dapplo/ScriptedHost.h"

#include "engine/base/AutoreleasePool.h"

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
    for (const char* name : {"neutral-answers", "change-codes", "unsafe-identifier", "assistant", "commands"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runScript(name), readWholeFile(sourcePath(std::string("tests/app/scripts/") + name + ".expected")));
    }
}

TEST(ScriptedHostTest, JsonStringsEscapeControlCharactersAndBytesThatAreNotUtf8)
{
    EXPECT_EQ(jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    EXPECT_EQ(jsonString("grüße"), "\"grüße\"");
    EXPECT_EQ(jsonString("ab\xFF"), "\"ab\\u00ff\"");
}

} // namespace
