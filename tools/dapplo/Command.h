#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace CLI {
class App;
}

// What a command runs once its arguments are parsed; answers the exit
// status (ExitStatus.h).
using CommandAction = std::function<int()>;

// A subcommand of the desktop host: `dapplo <name> ...`. A command declares
// its options on its own CLI11 subcommand in `define`, which answers the
// action to run after a successful parse (the action reads what the parse
// stored). The dispatcher (Dapplo.h) gives every command --help, the exit
// statuses and the log options.
//
// A command that still parses its arguments itself has `run` instead of
// `define`: it gets its own arguments, argv[0] being its name, --help
// included, and answers the exit status.
struct Command {
    const char* name;
    const char* summary; // one line; for a `run` command the usage, then what it does
    CommandAction (*define)(CLI::App& command) = nullptr;
    int (*run)(int argc, char** argv) = nullptr;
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
//   namespace { CommandAction defineInfo(CLI::App& command) { ...; return [=] { ... }; } }
//   DAPPLO_COMMAND(info, "describe puzzle files as JSON", defineInfo);
struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, CommandAction (*define)(CLI::App&))
    {
        add(Command{name, summary, define, nullptr});
    }
    CommandRegistrar(const char* name, const char* summary, int (*run)(int, char**))
    {
        add(Command{name, summary, nullptr, run});
    }

private:
    static void add(Command command)
    {
        auto& commands = registeredCommands();
        auto place = std::find_if(commands.begin(), commands.end(),
                                  [&](const Command& other) { return std::strcmp(other.name, command.name) > 0; });
        commands.insert(place, command);
    }
};

#define DAPPLO_COMMAND(name, summary, function) \
    static const CommandRegistrar dapploCommandRegistrar_##name(#name, summary, function)
