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

const char* const usage = "usage: dapplo run [--data-dir DIR] [--family NAME] [--help] [SCRIPT]\n";

int runScript(int argc, char** argv)
{
    std::string dataDir;
    std::string family = "dapplo";
    bool help = false;
    CommandLine commandLine;
    commandLine.value("--data-dir", &dataDir).value("--family", &family).flag("--help", &help);
    if (!commandLine.parse(argc, argv) || commandLine.positional().size() > 1) {
        std::fprintf(stderr, "dapplo run: %s\n%s", commandLine.error().empty() ? "at most one script" : commandLine.error().c_str(),
                     usage);
        return 2;
    }
    if (help) {
        std::printf("%s\ncommands, one a line ('#' starts a comment):\n%s", usage, ScriptedHost::commandsHelp());
        return 0;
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

DAPPLO_COMMAND(run, "run [--data-dir DIR] [--family NAME] [SCRIPT] : a scripted session, one JSON line per event (run --help: the commands)",
               runScript);
