/*
 * Folds the generator's inputs into 128 bits of state and prints parts of them as a serial number
 * and a guid. Inputs are added one after another and their order counts, so a caller must add them
 * in a fixed order. Reading the hash does not change it, so both identifiers can be made from the
 * same one. The date functions stand apart: the creation time comes from the environment or the
 * clock.
 */
#include "family/generator/PuzzleIdentity.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace puzzle_generator {

namespace {

// Each step can be undone (a shifted xor, or a product with an odd number modulo 2^64), so two
// different inputs never give the same output. Zero maps to zero.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

// Two lanes of a multiply-xorshift sponge over the bytes. Not a
// cryptographic hash: nobody gains by forging an identifier, and this is
// small and the same on every platform.
InputHash& InputHash::add(std::string_view bytes)
{
    // Unsigned, because a plain char above 0x7F would be sign-extended on some platforms and
    // change the hash there.
    for (unsigned char byte : bytes) {
        a_ = mix(a_ ^ byte) + 0x9e3779b97f4a7c15ull;
        // Uses the a_ just updated, so swapping these two lines would change every identifier.
        b_ = mix(b_ + byte + 0x632be59bd9b4e019ull) ^ a_;
        ++length_;
    }
    return *this;
}

InputHash& InputHash::add(std::uint64_t number)
{
    // Shifts put the lowest byte first whatever the machine's byte order: 258 gives 2, 1 and six
    // zeros.
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xff);
    return add(std::string_view(bytes, 8));
}

std::uint64_t InputHash::high() const { return mix(a_ ^ mix(length_ + b_)); }
std::uint64_t InputHash::low() const { return mix(b_ ^ mix(high() + 0x85ebca6b)); }

std::string serialNumberOf(const InputHash& hash)
{
    char text[24];
    // The remainder has at most 18 digits and the padding fills up shorter ones, so the length is
    // fixed.
    std::snprintf(text, sizeof text, "%018llu",
                  static_cast<unsigned long long>(hash.high() % 1000000000000000000ull));
    return text;
}

std::string guidOf(const InputHash& hash)
{
    // Sets the version digit to 8 here and the top two bits of the low half to binary 10 below, so
    // the fourth group starts with 8, 9, a or b. The other 122 bits come from the hash.
    std::uint64_t high = (hash.high() & ~0xf000ull) | 0x8000ull;
    std::uint64_t low = (hash.low() & ~(3ull << 62)) | (2ull << 62);
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32), static_cast<unsigned long long>((high >> 16) & 0xffff),
                  static_cast<unsigned long long>(high & 0xffff), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xffffffffffffull));
    return text;
}

std::string isoDateOf(std::int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

CreationTime creationTime()
{
    CreationTime result;
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch) {
        result.seconds = static_cast<std::int64_t>(std::time(nullptr));
        return result;
    }
    std::string_view text(epoch);
    // The number must take up the whole text: "12x" stops at the x and is refused, as is an empty
    // value. "-5" parses but fails the range check, so `seconds` counts only when `ok` is true.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result.seconds);
    // Up to the year 9999, so that the date keeps four digits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || result.seconds < 0 ||
        result.seconds > 253402300799) {
        result.ok = false;
        result.error = "SOURCE_DATE_EPOCH wants whole seconds since 1970, not \"" + std::string(text) + "\"";
    }
    return result;
}

} // namespace puzzle_generator
