/*
 * Maps the --renderer text to a RendererKind, for the command line and for callers of the parser
 * alone.
 */
#include "tools/dapplo/RendererOption.h"

#include <CLI/CLI.hpp>

bool parseRendererKind(const std::string& text, RendererKind& kind)
{
    // An unknown name leaves `kind` as it was.
    if (text.empty() || text == "canvas")
        kind = RendererKind::Canvas;
    else if (text == "gl")
        kind = RendererKind::GL;
    else
        return false;
    return true;
}

void addRendererOption(CLI::App& command, RendererKind& kind)
{
    // IsMember turns away other names before the callback runs, so its ignored result loses no
    // error.
    command
        .add_option_function<std::string>(
            "--renderer", [&kind](const std::string& text) { parseRendererKind(text, kind); },
            "canvas (software, the default) or gl (GL ES 2)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"canvas", "gl"}).description(""));
}
