/*
 * Reads pairs of whole numbers such as "3,4" and "20x15" from option text. Both parsers cut the
 * text with intPair, which hands each half to wholeInt, and any failure comes back as an empty
 * optional rather than an exception. addSizeOption builds a --size option on top of this and turns
 * the empty result into a CLI11 error.
 */
#include "tools/dapplo/NumberOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace {

// The whole of `text` as an int; nothing when it is not one or out of range.
std::optional<int> wholeInt(std::string_view text)
{
    int value = 0;
    // A minus sign is accepted, so "-3" gives -3, while "+3", " 3" and a number too large for an
    // int give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// `text` cut at the first `separator` into two whole ints.
std::optional<std::pair<int, int>> intPair(std::string_view text, char separator)
{
    // Only the first separator cuts: "3,4,5" leaves "4,5" as the second half, which wholeInt
    // refuses. An empty half, as in "3,", is refused as well.
    std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::optional<int> first = wholeInt(text.substr(0, at));
    std::optional<int> second = wholeInt(text.substr(at + 1));
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

} // namespace

// Sets no limits on the cell, so negative numbers pass.
std::optional<CellOption> parseCellOption(std::string_view text)
{
    auto pair = intPair(text, ',');
    if (!pair)
        return std::nullopt;
    return CellOption{pair->first, pair->second};
}

std::optional<SizeOption> parseSizeOption(std::string_view text, int minSide, int maxSide)
{
    auto pair = intPair(text, 'x');
    if (!pair)
        return std::nullopt;
    // Both limits are included: with 1 to 200, "200x1" passes and "0x5" does not.
    auto inRange = [&](int side) { return side >= minSide && side <= maxSide; };
    if (!inRange(pair->first) || !inRange(pair->second))
        return std::nullopt;
    return SizeOption{pair->first, pair->second};
}

CLI::Option* addSizeOption(CLI::App& command, int& width, int& height, int minSide, int maxSide,
                           const std::string& help)
{
    return command
        .add_option_function<std::string>(
            "--size",
            [&width, &height, minSide, maxSide](const std::string& text) {
                // Safe to dereference only because the check below has the same limits and CLI11
                // runs it first. The width and height are references and must outlive the parsing.
                SizeOption size = *parseSizeOption(text, minSide, maxSide);
                width = size.width;
                height = size.height;
            },
            help)
        ->type_name("WxH")
        ->check(CLI::Validator(
            [minSide, maxSide](std::string& text) {
                return parseSizeOption(text, minSide, maxSide)
                           ? std::string()
                           : "expected WxH, " + std::to_string(minSide) + " to " + std::to_string(maxSide) +
                                 " pixels a side: " + text;
            },
            "", "size"));
}
