/*
 * Builds a CLI11 parser from the table of registered commands, parses the words and runs the
 * command that was named. A command with `define` adds its options to its subcommand and hands
 * back an action; one with `run` gets its words unparsed. Definition comes before parsing, and the
 * log threshold is set between parsing and the run. Help, version and parse errors leave CLI11 as
 * exceptions and become exit statuses here, so no command runs after them.
 */
#include "tools/dapplo/Dapplo.h"

#include "tools/dapplo/Command.h"
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace {

// Where the option names end and their descriptions begin; with short
// descriptions every help line fits 80 columns.
constexpr std::size_t helpColumn = 26;

// Ties a registered command to its subcommand and action. `command` points into the registration
// table, so the table must not change while a run is under way.
struct DefinedCommand {
    const Command* command;
    CLI::App* app;
    CommandAction action;
};

// A command that parses its own arguments: everything after its name goes
// to it unparsed, --help too.
int runPassThrough(const Command& command, CLI::App& app)
{
    std::vector<std::string> arguments = app.remaining();
    arguments.insert(arguments.begin(), command.name);
    // These pointers refer to the strings in `arguments`, so the command's name has to be inserted
    // before they are taken and the vector left alone afterwards.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // The closing null follows the C convention for argv and is not counted in the size passed on.
    argv.push_back(nullptr);
    return command.run(static_cast<int>(arguments.size()), argv.data());
}

// The list of commands shows one short line for each. A command parsing
// its own arguments has "usage : what it does. More." as its summary: the
// list takes the first sentence of what it does.
std::string shortSummary(std::string summary)
{
    constexpr std::size_t widest = 52;
    if (std::size_t colon = summary.find(" : "); colon != std::string::npos)
        summary.erase(0, colon + 3);
    // An opening bracket ends the text as a full stop does: "info FILE : describe a file (as
    // JSON). More." becomes "describe a file".
    if (std::size_t stop = summary.find_first_of(".("); stop != std::string::npos)
        summary.erase(stop);
    while (!summary.empty() && summary.back() == ' ')
        summary.pop_back();
    if (summary.size() > widest) {
        // Cuts at the last space at or before index 49, so at most 49 characters stay and the
        // three dots bring the line to 52 at most.
        summary.erase(summary.rfind(' ', widest - 3));
        summary += "...";
    }
    return summary;
}

// With a failed subcommand the message starts "dapplo info:" and points to that command's help;
// with null it starts "dapplo:" and points to the general help.
int usageError(const CLI::App* failed, const std::string& message)
{
    std::string name = failed ? " " + failed->get_name() : std::string();
    std::fprintf(stderr, "dapplo%s: %s\nSee 'dapplo%s --help'.\n", name.c_str(), message.c_str(), name.c_str());
    return exitBadUsage;
}

} // namespace

int runDapplo(const std::vector<std::string>& arguments)
{
    CLI::App app("The desktop host of the Dapplo core: puzzles, hints and pictures as JSON lines.", "dapplo");
    app.get_formatter()->column_width(helpColumn);
    app.set_version_flag("--version", "dapplo " DAPPLO_VERSION, "Print the version and exit");
    app.footer(exitStatusHelp);
    // Zero is allowed here so that a bare `dapplo` passes the parse and reaches the help at the
    // end of this function.
    app.require_subcommand(0, 1);
    bool quiet = false;
    bool verbose = false;
    app.add_flag("-q,--quiet", quiet, "Log only errors on standard error");
    app.add_flag("-v,--verbose", verbose, "Log debug lines too (default: warnings, errors)");

    std::vector<DefinedCommand> defined;
    for (const Command& command : registeredCommands()) {
        CLI::App* sub = app.add_subcommand(command.name, command.define ? command.summary : shortSummary(command.summary));
        sub->footer(exitStatusHelp);
        CommandAction action;
        if (command.define) {
            // --quiet and --verbose after the command's name too.
            sub->fallthrough();
            action = command.define(*sub);
        } else {
            // Prefix mode leaves the words after the name in remaining(), where runPassThrough
            // picks them up, and the call without arguments below removes the help flag, so --help
            // is left there too.
            sub->prefix_command();
            sub->set_help_flag();
        }
        defined.push_back({&command, sub, std::move(action)});
    }

    // A copy, because the parser wants argv as writable char pointers and the caller's words are
    // const.
    std::vector<std::string> words = arguments;
    // `dapplo help` as many tools take it.
    if (!words.empty() && words[0] == "help")
        words[0] = "--help";
    std::vector<char*> argv{const_cast<char*>("dapplo")};
    for (std::string& word : words)
        argv.push_back(word.data());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, std::cout, std::cerr);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, std::cout, std::cerr);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version, std::cout, std::cerr);
    } catch (const CLI::ParseError& error) {
        const CLI::App* failed = nullptr;
        for (const DefinedCommand& command : defined)
            if (command.app->parsed())
                failed = command.app;
        return usageError(failed, error.what());
    }
    std::cout.flush();
    if (quiet && verbose)
        return usageError(nullptr, "--quiet and --verbose exclude each other");

    setDesktopLogThreshold(quiet     ? host::LogPriority::Error
                           : verbose ? host::LogPriority::Verbose
                                     : host::LogPriority::Warn);
    for (DefinedCommand& command : defined) {
        if (!command.app->parsed())
            continue;
        // `action` is empty for the commands without `define`, which is how the two kinds are told
        // apart.
        int status = command.action ? command.action() : runPassThrough(*command.command, *command.app);
        // The threshold is global to the process, so it goes back to the default for whatever runs
        // after this command.
        setDesktopLogThreshold(host::LogPriority::Warn);
        return status;
    }
    // Reached when no subcommand was named: the same help as --help, but on standard error and
    // with the status for bad usage.
    std::fputs(app.help().c_str(), stderr);
    return exitBadUsage;
}
