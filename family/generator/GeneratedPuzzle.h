#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A puzzle the generator made (or a file read back for rating), as plain
// values: the library's stages hand it on from one to the next.
namespace puzzle_generator {

struct GeneratedPuzzle {
    int width = 0;
    int height = 0;
    std::vector<int> solution; // 1 painted, 0 empty
    std::vector<int> clues;    // 0 to 9, -1 without a clue
    // The palette: colour 0 is the background, colour 1 the picture.
    std::uint32_t colors[2] = {0xF4F1E8, 0x2B3A55};
    int difficulty = 0;
    std::string name;
    std::string serialNumber;
    std::string guid;
    std::string creationDate;

    int clueCount() const
    {
        int count = 0;
        for (int clue : clues)
            count += clue >= 0;
        return count;
    }
};

} // namespace puzzle_generator
