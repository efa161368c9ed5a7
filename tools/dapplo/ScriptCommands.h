#pragma once

#include "tools/dapplo/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of a session script, as `dapplo run` runs them and `dapplo play
// --script` feeds them into its window: the words, their numbers, and the
// commands both hosts carry out alike. Errors are the texts of the hosts'
// error lines.
namespace script {

std::vector<std::string> splitWords(std::string_view line);

// The whole text as a 32-bit integer.
bool parseInt(const std::string& text, int& value);
// The whole text as a finite number of at most 1e9 in size (a view location
// far beyond any screen is still a location; infinities and NaN are not).
bool parseFloat(const std::string& text, float& value);

// The SECONDS of `frame` and `advance`: 0 to 1e9 (about 31 years, so that
// no script can push the clock to where whole seconds no longer fit a
// 64-bit count); `fallback` for an empty text.
std::optional<double> parseSeconds(const std::string& text, double fallback);

// `touch-began ID X Y` and the other touches.
struct Touch {
    int id = 0;
    float x = 0;
    float y = 0;
};
std::optional<Touch> parseTouch(const std::vector<std::string>& words);

// `call NATIVE [ARG]` without the `call`: the native method's result (null
// for one without), or, when it was not called, why.
struct NativeCall {
    json::Value result;
    std::string error;
};
NativeCall callNative(const std::vector<std::string>& words);

// `debug set-cell INDEX VALUE` and `debug hint-commit`: debug aids that
// change the board as a gesture would, without the board view or a touch.
// Empty when done; otherwise the error.
std::string debug(const std::vector<std::string>& words);

} // namespace script
