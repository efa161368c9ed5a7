/*
 * Adds number options to a CLI11 command and reads their text with std::from_chars. Each callback
 * parses into a local, throws CLI::ValidationError when the text does not fit, and writes to the
 * caller's variable only after that, so a refused value changes nothing. The variables are held by
 * reference and must outlive the parsing. The returned option lets the caller add rules or ask
 * whether it was given.
 */
#include "tools/dapplo/MakerOptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace maker_options {

namespace {

// from_chars stops at the first character it cannot use, so the whole text counts only if it
// stopped at the end: "12x" stops at the x and is refused. Leading spaces, a plus sign and values
// too large for the type are refused too.
template <class Number>
bool wholeNumber(const std::string& text, Number& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

} // namespace

CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, std::int64_t& target, std::int64_t low,
                            std::int64_t high, const std::string& description)
{
    std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    return app
        .add_option_function<std::string>(
            name,
            [&target, name, low, high, range](const std::string& text) {
                std::int64_t value = 0;
                if (!wholeNumber(text, value) || value < low || value > high)
                    throw CLI::ValidationError(name + " wants a whole number " + range + ", not \"" + text + "\"");
                target = value;
            },
            description)
        ->type_name("N");
}

// Takes no limits, since the type sets them: 18446744073709551616 is one too many and from_chars
// reports it as out of range.
CLI::Option* addUnsigned(CLI::App& app, const std::string& name, std::uint64_t& target, const std::string& description)
{
    return app
        .add_option_function<std::string>(
            name,
            [&target, name](const std::string& text) {
                std::uint64_t value = 0;
                // from_chars takes no sign for an unsigned number, so "-1" fails
                // here instead of wrapping round.
                if (!wholeNumber(text, value))
                    throw CLI::ValidationError(name + " wants a whole number from 0 to 18446744073709551615, not \"" +
                                               text + "\"");
                target = value;
            },
            description)
        ->type_name("N");
}

CLI::Option* addRatio(CLI::App& app, const std::string& name, double& target, double low, double high,
                      const std::string& description)
{
    char range[64];
    std::snprintf(range, sizeof range, "from %g to %g", low, high);
    return app
        .add_option_function<std::string>(
            name,
            [&target, name, low, high, text = std::string(range)](const std::string& value) {
                double number = 0;
                const char* begin = value.data();
                const char* end = begin + value.size();
                // The fixed format takes "0.25" but stops at the e of "1e-1", which is then
                // refused. It still reads "nan" and "inf", hence the isfinite test: NaN is neither
                // below `low` nor above `high`, so the range test alone would let it through.
                auto [stop, error] = std::from_chars(begin, end, number, std::chars_format::fixed);
                if (value.empty() || error != std::errc() || stop != end || !std::isfinite(number) || number < low ||
                    number > high)
                    throw CLI::ValidationError(name + " wants a number " + text + ", not \"" + value + "\"");
                target = number;
            },
            description)
        ->type_name("RATIO");
}

bool progressWanted() { return ::isatty(STDERR_FILENO) == 1; }

} // namespace maker_options
