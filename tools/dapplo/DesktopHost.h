#pragma once

#include "engine/base/AutoreleasePool.h"
#include "host/Log.h"
#include "host/inprocess/InProcessBackend.h"
#include "tools/dapplo/CommandLine.h"

#include <string>

namespace CLI {
class App;
}
class QVGenPuzzle;

// The options every command shares.
struct HostOptions {
    std::string dataDir; // empty: the default writable path
    std::string family = "dapplo";
    std::string save;

    // Declares --data-dir, --family and --save on `commandLine`.
    void addTo(CommandLine& commandLine);

    // Declares --data-dir and --family on a command; with `withSave`,
    // --save too.
    void addTo(CLI::App& command, bool withSave = true);
    // Empty when no save was given or it names a readable file; otherwise
    // the error line's text ("cannot read save file X: why"). A save given
    // but missing is an error for every command, never silently ignored.
    std::string saveError() const;
};

// The lowest priority of the core's log lines that the desktop prints on
// standard error: warnings by default, errors with --quiet, everything
// with --verbose.
void setDesktopLogThreshold(host::LogPriority threshold);
host::LogPriority desktopLogThreshold();

// "dapplo COMMAND: message" on standard error; answers exitFailed.
int commandFailed(const char* command, const std::string& message);

// The desktop in place of the phone: for as long as it exists, the core's
// host methods answer from here (the family name of --family, a phone of
// 1080 by 1920 at density 2, toasts printed to standard error), every host
// log line at or above the threshold goes to standard error as
// "P/tag: message", the writable path is
// --data-dir, the Dapplo factory is installed, and an autorelease pool is
// open. Create one per process, at the start of a command.
class DesktopHost {
public:
    explicit DesktopHost(const HostOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    host::InProcessBackend& backend() { return backend_; }
    // Ends with '/'.
    const std::string& dataDir() const { return dataDir_; }

    // $XDG_DATA_HOME/dapplo/ when that is set and not empty, else
    // ~/.local/share/dapplo/.
    static std::string defaultDataDir();

private:
    host::InProcessBackend backend_;
    host::HostBackend* previousBackend_ = nullptr;
    std::string dataDir_;
    // Last, so that it drains first, while everything else still stands.
    engine::AutoreleasePool pool_;
};

// The main puzzle document for `file` (and --save when given), opened with
// the parameters the phone's host passes: the file, the save, and the
// puzzle's identifier, which on the desktop is the file's name without its
// extension. Release it with QVGenPuzzle::releaseMainPuzzle when done.
QVGenPuzzle* openPuzzleDocument(const std::string& file, const HostOptions& options);
