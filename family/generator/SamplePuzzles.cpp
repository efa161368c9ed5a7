/*
 * Makes a sample puzzle file from a small PNG. The picture gives the solution and the colours,
 * every cell gets its clue, and the clues are then tried for removal in a seeded shuffle, with the
 * solution counter deciding each time whether the clue may go. Only then is the XML built from the
 * clues that stayed. Each verdict depends on the removals before it, so the seed, the generator's
 * exact draws and the order of the steps all shape the resulting text.
 */
#include "family/generator/SamplePuzzles.h"

#include "family/generator/ImagePicture.h"
#include "family/generator/PuzzleDocument.h"
#include "family/generator/PuzzlePicture.h"
#include "family/generator/SolutionCounter.h"

#include <array>
#include <bit>
#include <cstdio>
#include <sstream>
#include <utility>

namespace puzzle_generator {

namespace {

// MT19937 as Python's random module seeds it from an integer: init_by_array
// over the integer's 32-bit words (one word for a seed below 2^32).
class MersenneTwister {
public:
    explicit MersenneTwister(std::uint32_t seed)
    {
        state_[0] = 19650218u;
        for (int i = 1; i < kSize; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        const std::uint32_t key[1] = {seed};
        const int keyLength = 1;
        int i = 1;
        int j = 0;
        // One round for each state word. With a single key word j is back at 0 every round, so the
        // seed is added each time and the j term adds nothing.
        for (int k = kSize; k > 0; --k) {
            state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + key[j] +
                        static_cast<std::uint32_t>(j);
            // Past the end, the last word is copied to slot 0, because the next round at i = 1
            // reads state_[i - 1] as its predecessor.
            if (++i >= kSize) {
                state_[0] = state_[kSize - 1];
                i = 1;
            }
            if (++j >= keyLength)
                j = 0;
        }
        for (int k = kSize - 1; k > 0; --k) {
            state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) -
                        static_cast<std::uint32_t>(i);
            if (++i >= kSize) {
                state_[0] = state_[kSize - 1];
                i = 1;
            }
        }
        // Keeps the state from being all zero, from which the generator could give nothing but
        // zeros.
        state_[0] = 0x80000000u;
        // Marks the state as used up, so that the first next() regenerates before it reads a word.
        next_ = kSize;
    }

    std::uint32_t next()
    {
        if (next_ >= kSize)
            regenerate();
        std::uint32_t y = state_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

    // 0 to n - 1 (n at most 2^32 - 1): draws of as many high bits as n
    // needs, until one is below n.
    std::uint32_t below(std::uint32_t n)
    {
        // n must be at least 1, as a shift by 32 is undefined. For n = 5 three bits are drawn and
        // 5, 6 and 7 are thrown away; n = 8 takes four bits, not three. Every rejected draw also
        // moves the generator on.
        int bits = std::bit_width(n);
        std::uint32_t r = next() >> (32 - bits);
        while (r >= n)
            r = next() >> (32 - bits);
        return r;
    }

private:
    static constexpr int kSize = 624;
    static constexpr int kShift = 397;

    void regenerate()
    {
        // Works in place and upward: from k = 227 on, the index k + 397 wraps round to words
        // already renewed in this pass, and the sequence depends on that.
        for (int k = 0; k < kSize; ++k) {
            std::uint32_t y = (state_[k] & 0x80000000u) | (state_[(k + 1) % kSize] & 0x7fffffffu);
            state_[k] = state_[(k + kShift) % kSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        next_ = 0;
    }

    std::array<std::uint32_t, kSize> state_{};
    int next_ = kSize;
};

std::string sampleGuid(const std::string& serialNumber)
{
    // Read as decimal despite the leading zero, and throws when the text does not start with a
    // number. "0102" gives 102, so the result is 00000066-0000-4000-8000-0000000c533a.
    unsigned long long serial = std::stoull(serialNumber);
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-0000-4000-8000-%012llx", serial, serial * 7919ull);
    return text;
}

} // namespace

const std::vector<SamplePuzzle>& samplePuzzles()
{
    static const std::vector<SamplePuzzle> samples = {
        {"boat-8x8", 8, 8, "Boat", 3, "0102", 0},
        {"heart-5x5", 5, 5, "Heart", 2, "0101", 1},
        {"tree-10x10", 10, 10, "Tree", 4, "0103", 2},
    };
    return samples;
}

std::vector<int> sampleRemovalOrder(std::uint32_t seed, int count)
{
    std::vector<int> order(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    MersenneTwister random(seed);
    // Goes from the top down with one below() call a step, and i may be swapped with itself. Going
    // upward, or calling below() for i = 0 too, would use other draws and give another order.
    for (int i = count - 1; i >= 1; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[random.below(static_cast<std::uint32_t>(i + 1))]);
    return order;
}

SampleFile makeSampleFile(const SamplePuzzle& sample, std::string_view pngBytes)
{
    SampleFile file;
    // The picture is drawn one pixel a cell, in the two colours of the
    // puzzle's palette.
    ImagePicture picture = pictureFromPng(pngBytes, sample.width, sample.height, -1);
    if (!picture.ok) {
        file.error = picture.error;
        return file;
    }
    GeneratedPuzzle& puzzle = file.puzzle;
    puzzle.width = picture.width;
    puzzle.height = picture.height;
    puzzle.solution = picture.cells;
    puzzle.colors[0] = picture.colors[0];
    puzzle.colors[1] = picture.colors[1];
    puzzle.difficulty = sample.difficulty;
    puzzle.name = sample.name;
    puzzle.serialNumber = sample.serialNumber;
    puzzle.guid = sampleGuid(sample.serialNumber);
    puzzle.creationDate = "2026-01-01";

    puzzle.clues = puzzle_picture::cluesOf(puzzle.solution, puzzle.width, puzzle.height);
    // One pass is enough: taking further clues away can only add solutions, so a clue that had to
    // stay once is still needed at the end.
    for (int index : sampleRemovalOrder(sample.seed, puzzle.width * puzzle.height)) {
        int& clue = puzzle.clues[static_cast<std::size_t>(index)];
        int kept = clue;
        clue = -1;
        // Also true for -1, when the counter gave up, so a clue goes only when uniqueness was
        // proved without it.
        if (countSolutions(puzzle.width, puzzle.height, puzzle.clues).solutions != 1)
            clue = kept;
    }

    pugi::xml_document document;
    buildPuzzleDocument(puzzle, document);
    // The samples say who made them: their own builder and variant.
    pugi::xml_node header = document.child("puzzle").child("header");
    // Set after the build, which fills in the header these two values replace.
    header.child("builderVersion").text() = "dapplo-samples 1";
    header.child("code").attribute("variant") = "s";
    std::ostringstream written;
    document.save(written, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    // The sample files close an empty element with "/>", as they were first
    // written; the XML library puts a space before it. No text of these
    // files holds " />" otherwise (names and numbers only).
    const std::string text = written.str();
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Skips the space alone; the "/>" after it is copied in the next two rounds.
        if (text.compare(at, 3, " />") == 0)
            continue;
        file.text += text[at];
    }
    file.ok = true;
    return file;
}

} // namespace puzzle_generator
