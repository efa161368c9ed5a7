/*
 * Turns the words of one script line into typed values and carries out native calls and debug
 * edits without needing anything from the host object. A line goes through splitWords first; the
 * parsers then report bad input by their return value and print nothing. callNative finds the
 * method in a table of uniform wrappers, checks whether an argument belongs there and only then
 * calls it, while debug works on the main puzzle's board. Both hand failures back as text, with an
 * empty text for success, so the caller decides how to show them.
 */
#include "tools/dapplo/ScriptCommands.h"

#include "app/NativeInterface.h"
#include "engine/base/Integer.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenPuzzle.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace script {

namespace {

using NativeMethod = std::function<std::optional<json::Value>(const std::string& argument)>;

// The native methods of the puzzle screens by name; each answers its result
// (null for a method without one), or nothing at all when its argument is
// not a number (and then it was not called).
const std::map<std::string, NativeMethod>& nativeMethods()
{
    // The three helpers give plain functions of different return types the one signature the table
    // needs, and drop the argument. An optional holding JSON null means "called, no result"; an
    // empty optional means "not called", so the two must not be mixed up.
    auto none = [](void (*method)()) {
        return [method](const std::string&) {
            method();
            return std::optional<json::Value>(nullptr);
        };
    };
    auto boolean = [](bool (*method)()) {
        return [method](const std::string&) { return std::optional<json::Value>(method()); };
    };
    auto integer = [](int (*method)()) {
        return [method](const std::string&) { return std::optional<json::Value>(method()); };
    };
    // Built on the first call and kept for the life of the program. callNative relies on this: it
    // compares an iterator from one call with end() from another, which is valid only because both
    // refer to the same map.
    static const std::map<std::string, NativeMethod> methods = {
        {"nativeSetPuzzle",
         [](const std::string& id) {
             nativeSetPuzzle(id);
             return std::optional<json::Value>(nullptr);
         }},
        {"nativeUndo", none(nativeUndo)},
        {"nativeRedo", none(nativeRedo)},
        {"nativeHasUndo", boolean(nativeHasUndo)},
        {"nativeHasRedo", boolean(nativeHasRedo)},
        {"nativeIsSolved", boolean(nativeIsSolved)},
        {"nativeIsCleared", boolean(nativeIsCleared)},
        {"nativeSolve", none(nativeSolve)},
        {"nativeRestart", none(nativeRestart)},
        {"nativeGetErrorsCount", integer(nativeGetErrorsCount)},
        {"nativeShowErrors", none(nativeShowErrors)},
        {"nativeGetNextMoveHintCategory", integer(nativeGetNextMoveHintCategory)},
        {"nativeFixErrors", none(nativeFixErrors)},
        {"nativeShowAssistant", none(nativeShowAssistant)},
        {"nativeActionsShowed", none(nativeActionsShowed)},
        {"nativeSettingsChanged", none(nativeSettingsChanged)},
        {"nativeGetPlayTime", [](const std::string&) { return std::optional<json::Value>(nativeGetPlayTime()); }},
        {"nativeSetBottomInset",
         [](const std::string& inset) {
             // The one wrapper that can answer an empty optional. The parse comes before the
             // native call, so a bad number leaves the inset as it was.
             int value = 0;
             if (!parseInt(inset, value))
                 return std::optional<json::Value>();
             nativeSetBottomInset(value);
             return std::optional<json::Value>(nullptr);
         }},
        {"nativeGetBottomInset", integer(nativeGetBottomInset)},
        {"nativeIsSmartFill", boolean(nativeIsSmartFill)},
        {"nativeSmartFill", none(nativeSmartFill)},
        {"isRuntimeArch64", boolean(isRuntimeArch64)},
    };
    return methods;
}

// The methods that take an argument.
bool takesArgument(const std::string& name) { return name == "nativeSetPuzzle" || name == "nativeSetBottomInset"; }

} // namespace

std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    // Extraction splits on runs of whitespace and drops a trailing carriage return. There is no
    // quoting, so a path with a blank in it becomes two words and fails the argument count of its
    // command.
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool parseInt(const std::string& text, int& value)
{
    // from_chars skips no leading blanks and takes no plus sign, and it reports a number outside
    // the range of int as an error. The end check rejects trailing text: "12x" parses as 12 but
    // stops before the x. In that case value has already been overwritten, so callers must not use
    // it after false.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseFloat(const std::string& text, float& value)
{
    // Parsed as a double so that the limit is tested before any rounding: 1000000001 is refused
    // here, while as a float it would round to 1e9 and pass. from_chars also accepts "inf" and
    // "nan", hence the isfinite test. Unlike parseInt, value stays untouched on failure.
    double parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > 1e9)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

std::optional<double> parseSeconds(const std::string& text, double fallback)
{
    constexpr double longestStep = 1e9;
    // Empty text is the only way to get the fallback, which is returned without a range check.
    // Malformed text gives nullopt instead, so a typing error cannot pass for the default step.
    if (text.empty())
        return fallback;
    double seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > longestStep)
        return std::nullopt;
    return seconds;
}

std::optional<Touch> parseTouch(const std::vector<std::string>& words)
{
    Touch touch;
    // words[0] is the command name and is not looked at. The size test must stay first, because
    // the short-circuit keeps the indexing after it in range.
    if (words.size() != 4 || !parseInt(words[1], touch.id) || !parseFloat(words[2], touch.x) ||
        !parseFloat(words[3], touch.y))
        return std::nullopt;
    return touch;
}

NativeCall callNative(const std::vector<std::string>& words)
{
    NativeCall call;
    // Needs at least one word; at() throws on an empty list.
    const std::string& name = words.at(0);
    auto it = nativeMethods().find(name);
    if (it == nativeMethods().end()) {
        call.error = "no native method " + name;
        return call;
    }
    // Only the presence of an argument is compared, so "nativeUndo 3" and a bare "nativeSetPuzzle"
    // both fail before anything is called. Words after the second are ignored here; limiting their
    // number is up to the caller.
    bool hasArgument = words.size() > 1;
    if (hasArgument != takesArgument(name)) {
        call.error = name + (hasArgument ? " takes no argument" : " needs an argument");
        return call;
    }
    // An empty optional can come only from a method that takes an argument, so words[1] exists
    // when the error text below is built.
    std::optional<json::Value> result = it->second(hasArgument ? words[1] : std::string());
    if (!result)
        call.error = name + ": not a 32-bit integer: " + words[1];
    else
        call.result = *result;
    return call;
}

std::string debug(const std::vector<std::string>& words)
{
    // Either pointer may be null when no puzzle is loaded. Each branch tests board itself, after
    // the shape of the command, so a malformed command is reported as such even without a puzzle.
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle ? puzzle->getBoard() : nullptr;
    if (words.size() == 4 && words[1] == "set-cell") {
        int index = 0;
        int value = 0;
        if (!parseInt(words[2], index) || !parseInt(words[3], value)) {
            return "debug set-cell: expected INDEX VALUE";
        }
        if (!board) {
            return "debug set-cell: no puzzle loaded";
        }
        // Only what a gesture could write: a value the board refuses would
        // be saved, and make the save and the history unreadable later.
        if (index < 0 || index >= board->getCellsCount()) {
            return "debug set-cell: no cell " + words[2] + " on this board";
        }
        if (!board->isCellValueAllowed(engine::Integer::create(value))) {
            return "debug set-cell: the board holds no value " + words[3];
        }
        // The group must be closed again right after the single write, so that later changes do
        // not end up in the same history step.
        board->startHistoryGroup();
        board->setCellCurrent(index, value, true, nullptr);
        board->endHistoryGroup();
    } else if (words.size() == 2 && words[1] == "hint-commit") {
        // The current move hint is what nativeGetNextMoveHintCategory found
        // last; the commit is the one a tap on the shown hint makes.
        if (!board) {
            return "debug hint-commit: no puzzle loaded";
        }
        if (!board->commitCurrentMoveHint()) {
            return "debug hint-commit: no current move hint (ask nativeGetNextMoveHintCategory first)";
        }
    } else {
        // Also reached by a known subcommand with the wrong number of words, such as set-cell
        // without a value.
        return "debug: expected set-cell INDEX VALUE or hint-commit";
    }
    return {};
}


} // namespace script
