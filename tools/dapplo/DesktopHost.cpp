/*
 * Stands in for the phone's host on the desktop: it answers the engine's host calls, sends the log
 * to standard error and sets the writable path. The constructor registers its methods, makes its
 * backend the current one and then installs the family's puzzle factory. Puzzle documents are
 * opened from a dictionary of parameters, and the destructor releases the main puzzle and restores
 * the earlier backend. The log threshold is shared by the whole process, apart from any one host.
 */
#include "tools/dapplo/DesktopHost.h"
#include "tools/dapplo/DesktopBitmaps.h"

#include "generic/utils/QVAppUtils.h"
#include "engine/base/Dictionary.h"
#include "engine/base/FileUtils.h"
#include "engine/base/String.h"
#include "generic/model/QVGenPuzzle.h"
#include "generic/model/QVGenPuzzleFactory.h"
#include "generic/view/QVGenFamily.h"
#include "host/Log.h"

#include "tools/dapplo/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The log sink reads this at each message, so a change takes effect at once, even with a host
// already running.
host::LogPriority logThreshold = host::LogPriority::Warn;

} // namespace

void setDesktopLogThreshold(host::LogPriority threshold) { logThreshold = threshold; }

host::LogPriority desktopLogThreshold() { return logThreshold; }

int commandFailed(const char* command, const std::string& message)
{
    std::fprintf(stderr, "dapplo %s: %s\n", command, message.c_str());
    return exitFailed;
}

// Registers the addresses of this object's fields, so it must stay in place until the parse is
// done.
void HostOptions::addTo(CommandLine& commandLine)
{
    commandLine.value("--data-dir", &dataDir).value("--family", &family).value("--save", &save);
}

// Binds the options to this object's fields, which the parse fills in later, so the object must
// still exist then. Without `withSave`, --save is not declared and CLI11 treats it as unknown.
void HostOptions::addTo(CLI::App& command, bool withSave)
{
    // An option given twice takes its last value, as a later option on a
    // command line usually overrides what a script put before it.
    const auto last = CLI::MultiOptionPolicy::TakeLast;
    command.add_option("--data-dir", dataDir, "Writable path (default $XDG_DATA_HOME/dapplo/)")
        ->type_name("DIR")
        ->multi_option_policy(last);
    command.add_option("--family", family, "Family name the host answers (default dapplo)")
        ->type_name("NAME")
        ->multi_option_policy(last);
    if (withSave)
        command.add_option("--save", save, "Save file to open with the puzzle")->type_name("SAVE")->multi_option_policy(last);
}

// Answers an empty string when no save was given or when the file opens for reading.
std::string HostOptions::saveError() const
{
    if (save.empty())
        return std::string();
    std::error_code error;
    // Tested before opening because some platforms let a directory be opened as a stream. The
    // error_code overload does not throw, so a missing file goes on to the open below, which
    // reports it.
    if (std::filesystem::is_directory(save, error))
        return "cannot read save file " + save + ": it is a directory";
    std::ifstream file(save, std::ios::binary);
    if (!file)
        return "cannot read save file " + save + ": " + std::strerror(errno);
    return std::string();
}

// The identifier is the file name without directory and last extension: "puzzles/easy.xml" gives
// "easy". Files of the same name in different directories therefore share one.
QVGenPuzzle* openPuzzleDocument(const std::string& file, const HostOptions& options)
{
    engine::Dictionary* params = engine::Dictionary::create();
    params->setObject(engine::String::create(file), PUZZLE_PARAM_CAF_XML);
    // The key is left out when there is no save, so that an empty path is never passed as one.
    if (!options.save.empty())
        params->setObject(engine::String::create(options.save), PUZZLE_PARAM_SAVE_XML);
    // The host passes the puzzle's identifier; a file on the desktop has its
    // name instead.
    params->setObject(engine::String::create(std::filesystem::path(file).stem().string()), PUZZLE_PARAM_CAF_ID);
    return QVGenPuzzle::loadPuzzle(params);
}

// XDG_DATA_HOME=/data gives "/data/dapplo/". An empty variable counts as unset, and without HOME
// the path starts at the current directory: "./.local/share/dapplo/".
std::string DesktopHost::defaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/dapplo/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/dapplo/";
}

// The current backend is noted before the body replaces it, so that the destructor can put it
// back. Hosts that overlap must therefore go away in reverse order.
DesktopHost::DesktopHost(const HostOptions& options)
    : previousBackend_(host::currentBackend()), dataDir_(options.dataDir.empty() ? defaultDataDir() : options.dataDir)
{
    host::setLogSink([](host::LogPriority priority, std::string_view tag, std::string_view message) {
        if (static_cast<int>(priority) < static_cast<int>(logThreshold))
            return;
        // Lengths are passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "%c/%.*s: %.*s\n", host::logPriorityLetter(priority), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    });

    // Copied so that the registered lambda owns its name and does not depend on `options` after
    // the constructor.
    const std::string family = options.family;
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getFamilyName", "()Ljava/lang/String;",
                            [family](const host::HostArguments&) { return host::HostValue{family}; });
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "isDeviceTablet", "()Z",
                            [](const host::HostArguments&) { return host::HostValue{false}; });
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceDensity", "()F",
                            [](const host::HostArguments&) { return host::HostValue{2.0f}; });
    // Fixed answers, with the density of 2 above, so that results do not depend on the machine's
    // screen.
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "getDeviceSize", "()Landroid/graphics/Point;",
                            [](const host::HostArguments&) { return host::HostValue{host::HostPoint{1080, 1920}}; });
    backend_.registerMethod(HOST_CLASS_APP_UTILS, "toastMessage", "(Ljava/lang/String;)V",
                            [](const host::HostArguments& arguments) {
                                std::string text = arguments.empty() ? std::string() : host::asString(arguments[0]);
                                std::fprintf(stderr, "toast: %s\n", text.c_str());
                                return host::HostValue{};
                            });
    registerDesktopBitmaps(backend_);
    // Made current once its methods are registered, and before the path and factory calls below.
    // The backend is passed by address, so it must stay where it is until the destructor runs.
    host::setBackend(&backend_);

    engine::FileUtils::shared().setWritablePath(dataDir_);
    // Read back so that dataDir_ holds the path as FileUtils reports it, not as it was given.
    dataDir_ = engine::FileUtils::shared().getWritablePath();
    // The registered family's factory (FamilyRegistration.cpp), now, for the
    // commands that read puzzles without launching the application.
    if (auto installFactory = getRegisteredFamily().installFactory)
        installFactory();
}

DesktopHost::~DesktopHost()
{
    // Nothing is written here: a command that wants the save written posts
    // the closing notification itself.
    QVGenPuzzle::releaseMainPuzzle();
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    // Drained by hand while this host's backend and log sink are still installed: objects released
    // here may still call the host or log. Left to the member's own destructor, it would happen
    // after both were replaced.
    pool_.drain();
    host::setBackend(previousBackend_);
    host::setLogSink(nullptr);
}
