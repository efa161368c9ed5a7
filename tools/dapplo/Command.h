#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

// A subcommand of the desktop host: `dapplo <name> ...`. `run` gets the
// command's own arguments, argv[0] being the command name, and returns the
// process exit status.
struct Command {
    const char* name;
    const char* help; // one line: the usage, then what it does
    int (*run)(int argc, char** argv);
};

// Every command registered so far, in name order.
inline std::vector<Command>& registeredCommands()
{
    // A function-local table, so registrars in any file may run first.
    static std::vector<Command> commands;
    return commands;
}

inline const Command* findCommand(const char* name)
{
    for (const Command& command : registeredCommands())
        if (std::strcmp(command.name, name) == 0)
            return &command;
    return nullptr;
}

// A static CommandRegistrar adds its command before main runs:
//
//   namespace { int runInfo(int argc, char** argv) { ... } }
//   DAPPLO_COMMAND(info, "info [options] PUZZLE_FILE... : describe puzzle files", runInfo);
struct CommandRegistrar {
    explicit CommandRegistrar(Command command)
    {
        auto& commands = registeredCommands();
        auto place = std::find_if(commands.begin(), commands.end(),
                                  [&](const Command& other) { return std::strcmp(other.name, command.name) > 0; });
        commands.insert(place, command);
    }
};

#define DAPPLO_COMMAND(name, help, run) \
    static const CommandRegistrar dapploCommandRegistrar_##name(Command{#name, help, run})
