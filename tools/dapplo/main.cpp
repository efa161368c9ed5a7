// dapplo: the desktop host of the Dapplo core. Each command lives in its own
// file of this folder and registers itself (Command.h).

#include "tools/dapplo/Command.h"

#include <cstdio>
#include <cstring>

namespace {

void printHelp(std::FILE* out)
{
    std::fprintf(out, "usage: dapplo COMMAND [options] [arguments]\n\ncommands:\n");
    for (const Command& command : registeredCommands())
        std::fprintf(out, "  %-8s %s\n", command.name, command.help);
    std::fprintf(out,
                 "\noptions shared by the commands:\n"
                 "  --data-dir DIR   writable path (default $XDG_DATA_HOME/dapplo/, else ~/.local/share/dapplo/)\n"
                 "  --family NAME    family name the host answers (default dapplo)\n"
                 "  --save SAVE      save file to open with the puzzle\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "help") == 0 || std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        printHelp(stdout);
        return 0;
    }
    const Command* command = findCommand(name);
    if (!command) {
        std::fprintf(stderr, "dapplo: unknown command '%s'\n\n", name);
        printHelp(stderr);
        return 2;
    }
    return command->run(argc - 1, argv + 1);
}
