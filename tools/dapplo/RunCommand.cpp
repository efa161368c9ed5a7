// dapplo run: a scripted session, the way a bug report is reproduced. It
// reads commands one per line from SCRIPT (standard input without one) and
// prints one JSON line per event; see ScriptedHost.h for the commands.

#include "tools/dapplo/Command.h"
#include "tools/dapplo/CommandLine.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ScriptedHost.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

int runScript(int argc, char** argv)
{
    std::string dataDir;
    std::string family = "dapplo";
    CommandLine commandLine;
    commandLine.value("--data-dir", &dataDir).value("--family", &family);
    if (!commandLine.parse(argc, argv) || commandLine.positional().size() > 1) {
        std::fprintf(stderr, "dapplo run: %s\nusage: dapplo run [--data-dir DIR] [--family NAME] [SCRIPT]\n",
                     commandLine.error().empty() ? "at most one script" : commandLine.error().c_str());
        return 2;
    }
    ScriptedHost::Options options{dataDir.empty() ? DesktopHost::defaultDataDir() : dataDir, family};
    if (commandLine.positional().empty()) {
        ScriptedHost session(std::cout, options);
        return session.run(std::cin);
    }
    std::ifstream script(commandLine.positional()[0], std::ios::binary);
    if (!script) {
        std::fprintf(stderr, "dapplo run: cannot read %s\n", commandLine.positional()[0].c_str());
        return 1;
    }
    ScriptedHost session(std::cout, options);
    return session.run(script);
}

} // namespace

DAPPLO_COMMAND(run, "run [--data-dir DIR] [--family NAME] [SCRIPT] : a scripted session, one JSON line per event",
               runScript);
