#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

// Option parsing shared by `dapplo make` and `dapplo rate`, on CLI11. The
// numbers are read here rather than by CLI11's own conversions, which let a
// negative number wrap into an unsigned one and NaN through a range check:
// every number must be whole (or, for ratios, finite), in its range, and
// say so in one line when it is not.
namespace maker_options {

// --name N, N from `low` to `high`.
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, std::int64_t& target, std::int64_t low,
                            std::int64_t high, const std::string& description);
CLI::Option* addUnsigned(CLI::App& app, const std::string& name, std::uint64_t& target, const std::string& description);
// A finite decimal number from `low` to `high`.
CLI::Option* addRatio(CLI::App& app, const std::string& name, double& target, double low, double high,
                      const std::string& description);

// Whether standard error is a terminal, where progress lines go.
bool progressWanted();

} // namespace maker_options
