// dapplo run: a scripted session, the way a bug report is reproduced. It
// reads commands one per line from SCRIPT (standard input without one) and
// prints one JSON line per event; see ScriptedHost.h for the commands.

#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"
#include "tools/dapplo/ScriptedHost.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

struct RunRequest {
    HostOptions options;
    std::string script;
};

int runScript(const RunRequest& request)
{
    ScriptedHost::Options options{
        request.options.dataDir.empty() ? DesktopHost::defaultDataDir() : request.options.dataDir,
        request.options.family};
    if (request.script.empty() || request.script == "-") {
        ScriptedHost session(std::cout, options);
        return session.run(std::cin);
    }
    std::ifstream script(request.script, std::ios::binary);
    if (!script)
        return commandFailed("run", "cannot read " + request.script);
    ScriptedHost session(std::cout, options);
    return session.run(script);
}

CommandAction defineRun(CLI::App& command)
{
    auto request = std::make_shared<RunRequest>();
    request->options.addTo(command, false);
    command.add_option("SCRIPT", request->script, "Commands one a line (default or -: standard input)");
    command.footer(std::string("Prints one JSON line per event. An error line names the script's line\n"
                               "{\"error\": ..., \"line\": N}; the exit status is 1 when any line failed.\n\n"
                               "Commands, one a line ('#' starts a comment):\n") +
                   ScriptedHost::commandsHelp() + "\n" + exitStatusHelp);
    return [request] { return runScript(*request); };
}

} // namespace

DAPPLO_COMMAND(run, "A scripted session, one JSON line per event", defineRun);
