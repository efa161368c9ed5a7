// Feeds arbitrary bytes, one command a line, to the scripted host of
// `dapplo run`, in a fresh data directory holding the 5 by 5 heart
// ("dapplos0101"), so that the commands reach a real session: whatever the
// lines say, each is run or refused with an error line, the host comes
// down cleanly at the end, and every line it printed is one JSON object,
// whatever bytes of the input its texts and log lines quote.
//
// Two kinds of line are left out, because they reach files outside the
// data directory by the paths they name: `render` (it writes a picture
// where it is told) and `install` of a path with a '/' (it reads what it is
// told, /dev/stdin included). An `install` of a bare name still runs.
#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzTempDir.h"
#include "tools/dapplo/ScriptedHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace {

bool isLeftOut(std::string_view line)
{
    std::istringstream words{std::string(line)};
    std::string command;
    std::string argument;
    words >> command >> argument;
    return command == "render" || (command == "install" && argument.find('/') != std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string& dataDir = fuzzTemporaryDirectory("script");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    // The heart first, the one file from outside that the session reads.
    std::string script = "install " DAPPLO_HEART_PUZZLE "\n";
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = std::min(input.find('\n', at), input.size());
        std::string_view line = input.substr(at, end - at);
        if (!isLeftOut(line))
            script.append(line).append("\n");
        at = end + 1;
    }

    engine::AutoreleasePool pool;
    // The host prints every log line as JSON too, the texts of the input
    // among them: that printing is fuzzed with the rest.
    std::ostringstream out;
    {
        ScriptedHost host(out, ScriptedHost::Options{dataDir, "dapplo"});
        std::istringstream in(script);
        host.run(in);
    }
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (!nlohmann::json::accept(line) || !nlohmann::json::parse(line).is_object())
            std::abort();
    return 0;
}
