// The family the desktop host runs, registered as the program starts: every
// object of this folder is linked into whatever uses it (the `dapplo`
// program, the tests of its commands and of the scripted host), so each of
// them finds the family registered before its first controller is made.
#include "family/QVDapploFamily.h"

namespace {
[[maybe_unused]] const bool dapploRegistered = [] {
    registerFamily(dapploFamily());
    return true;
}();
} // namespace
