#pragma once

#include <string>
#include <vector>

// `dapplo ARGUMENTS...` (without the program's name): parses the command
// line with every registered command (Command.h), runs the one named and
// answers the exit status (ExitStatus.h). Help and the version go to
// standard output, usage errors to standard error.
int runDapplo(const std::vector<std::string>& arguments);
