#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace host {

// android.graphics.Point: two int fields "x" and "y".
struct HostPoint {
    int x = 0;
    int y = 0;
    bool operator==(const HostPoint&) const = default;
};

// An argument to or a result from a static host method. `std::monostate` is
// void (and the neutral result of a call that did not happen). Strings are
// UTF-8; they become java.lang.String on the JNI side.
using HostValue = std::variant<std::monostate, bool, int, float, std::string, HostPoint, std::vector<int>>;
using HostArguments = std::vector<HostValue>;

} // namespace host
