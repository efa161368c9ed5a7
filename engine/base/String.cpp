/*
 * Builds strings from text or printf-style formats and reads numbers and truth values from them.
 * Both variadic functions go through vformat, which measures the output before writing it.
 */
#include "engine/base/String.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace engine {

namespace {
std::string vformat(const char* format, va_list args)
{
    // Measuring uses up the list it is given, so it gets a copy and args stays fresh for the
    // writing pass.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Negative means a formatting error, zero an empty result.
    if (needed <= 0)
        return {};
    std::string result(static_cast<std::size_t>(needed), '\0');
    // For "%d" and 42, needed is 2, and the + 1 makes room for the terminator.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    return result;
}
} // namespace

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = vformat(format, args);
    va_end(args);
    return result;
}

String* String::create(std::string_view text) { return autoreleased(new String(std::string(text))); }

String* String::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return autoreleased(new String(std::move(text)));
}

int String::intValue() const
{
    // atoi is undefined for a number beyond 32 bits, and texts come from
    // files: such a number saturates instead.
    long value = std::strtol(text_.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float String::floatValue() const { return static_cast<float>(std::atof(text_.c_str())); }

bool String::boolValue() const
{
    if (strcasecmp(text_.c_str(), "true") == 0 || strcasecmp(text_.c_str(), "yes") == 0)
        return true;
    // "0.5" is true; "0", "no" and empty text are false.
    return std::atof(text_.c_str()) != 0.0;
}

bool String::isEqual(const Ref* other) const
{
    // Null or another kind of Ref casts to null and compares unequal.
    auto* string = dynamic_cast<const String*>(other);
    return string && string->text_ == text_;
}

} // namespace engine
