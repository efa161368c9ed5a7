// dapplo: the desktop host of the Dapplo core. Each command lives in its own
// file of this folder and registers itself (Command.h); Dapplo.cpp parses
// the command line.

#include "tools/dapplo/Dapplo.h"

int main(int argc, char** argv)
{
    return runDapplo(std::vector<std::string>(argv + 1, argv + argc));
}
