#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A puzzle's identity from the generator's inputs: the same inputs give the
// same serial number and guid, different inputs (another seed, size, option
// or picture) different ones. 128 bits of hash, so that a catalogue of
// millions of puzzles has no collision in practice.
namespace puzzle_generator {

class InputHash {
public:
    InputHash& add(std::string_view bytes);
    InputHash& add(std::uint64_t number);
    // Names the next field, so that ("ab", "c") and ("a", "bc") differ.
    InputHash& field(std::string_view name) { return add(name).add(std::uint64_t{name.size()}); }

    std::uint64_t high() const;
    std::uint64_t low() const;

private:
    std::uint64_t a_ = 0x243f6a8885a308d3ull;
    std::uint64_t b_ = 0x13198a2e03707344ull;
    std::uint64_t length_ = 0;
};

// 18 decimal digits (the identifier is family, variant and serial number,
// and its last two characters number the puzzle within its volume).
std::string serialNumberOf(const InputHash& hash);
// xxxxxxxx-xxxx-8xxx-yxxx-xxxxxxxxxxxx: an RFC 9562 version 8 (custom) UUID.
std::string guidOf(const InputHash& hash);

// "YYYY-MM-DDTHH:MM:SSZ" of the seconds since 1970 (UTC).
std::string isoDateOf(std::int64_t seconds);

struct CreationTime {
    bool ok = true;
    std::int64_t seconds = 0;
    std::string error;
};
// SOURCE_DATE_EPOCH when it is set (reproducible files), else now. Not ok
// when SOURCE_DATE_EPOCH is set but is not a whole number of seconds from 0.
CreationTime creationTime();

} // namespace puzzle_generator
