#include "family/solver/ClueStepScan.h"

#include "family/solver/ByteLanes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

using byte_lanes::Bytes;
using byte_lanes::kLanes;
using byte_lanes::load;
using byte_lanes::store;
using byte_lanes::anySet;

ClueStepScan::Outcome ClueStepScan::scan(const SolverCells& cells, std::vector<int>& stepClues)
{
    stepClues.clear();
    int width = cells.width;
    int height = cells.height;
    if (width <= 0 || height <= 0)
        return Outcome::NoEquation;
    std::size_t w = static_cast<std::size_t>(width);
    // Per column, the painted and the undecided cells of the (up to) three
    // rows around the row being read, with an empty column on either side,
    // so that a block's counts are three neighbouring entries whatever the
    // column. The loops have no branch per cell. A cell is undecided below
    // 0 and painted at 1, as buildEquationForNonHiddenPoint reads it; the
    // counts stay at 9 or below.
    std::vector<std::int8_t> painted(w + 2, 0);
    std::vector<std::int8_t> open(w + 2, 0);
    std::vector<std::int8_t> isStep(w, 0);
    const std::int8_t* values = cells.values.data();
    const std::int8_t* hints = cells.hints.data();
    bool anyEquation = false;
    std::size_t vectorEnd = w - w % kLanes;
    for (int row = 0; row < height; ++row) {
        std::int8_t* p = painted.data() + 1;
        std::int8_t* o = open.data() + 1;
        std::fill(p, p + w, std::int8_t{0});
        std::fill(o, o + w, std::int8_t{0});
        int first = std::max(row - 1, 0);
        int last = std::min(row + 1, height - 1);
        for (int r = first; r <= last; ++r) {
            const std::int8_t* line = values + static_cast<std::size_t>(r) * w;
            std::size_t c = 0;
            for (; c < vectorEnd; c += kLanes) {
                Bytes v = load(line + c);
                // Subtracting a comparison's -1 adds one.
                store(p + c, load(p + c) - (v == 1));
                store(o + c, load(o + c) - (v < 0));
            }
            for (; c < w; ++c) {
                p[c] = static_cast<std::int8_t>(p[c] + (line[c] == 1));
                o[c] = static_cast<std::int8_t>(o[c] + (line[c] < 0));
            }
        }
        // The clue equation of a block: its undecided cells, of which the
        // clue less the painted cells are painted; none without undecided
        // cells or without a clue. It contradicts the board below 0 or above
        // its cells, and decides them all at 0 or at its cells.
        const std::int8_t* clueLine = hints + static_cast<std::size_t>(row) * w;
        const std::int8_t* pb = painted.data();
        const std::int8_t* ob = open.data();
        Bytes anyHas = {};
        Bytes anyContradiction = {};
        Bytes anyStep = {};
        std::size_t c = 0;
        for (; c < vectorEnd; c += kLanes) {
            Bytes blockPainted = load(pb + c) + load(pb + c + 1) + load(pb + c + 2);
            Bytes blockOpen = load(ob + c) + load(ob + c + 1) + load(ob + c + 2);
            Bytes clue = load(clueLine + c);
            Bytes value = clue - blockPainted;
            Bytes has = (clue >= 0) & (blockOpen > 0);
            Bytes step = has & ((value == 0) | (value == blockOpen));
            anyHas |= has;
            anyContradiction |= has & ((value < 0) | (value > blockOpen));
            anyStep |= step;
            store(isStep.data() + c, step);
        }
        bool rowHas = anySet(anyHas);
        bool rowContradiction = anySet(anyContradiction);
        bool rowStep = anySet(anyStep);
        for (; c < w; ++c) {
            int blockPainted = pb[c] + pb[c + 1] + pb[c + 2];
            int blockOpen = ob[c] + ob[c + 1] + ob[c + 2];
            int clue = clueLine[c];
            int value = clue - blockPainted;
            bool has = clue >= 0 && blockOpen > 0;
            bool step = has && (value == 0 || value == blockOpen);
            rowHas |= has;
            rowContradiction |= has && (value < 0 || value > blockOpen);
            rowStep |= step;
            isStep[c] = step ? std::int8_t{-1} : std::int8_t{0};
        }
        // Any contradiction makes the search answer null, wherever it is.
        if (rowContradiction) {
            stepClues.clear();
            return Outcome::Contradiction;
        }
        anyEquation |= rowHas;
        // The steps of the row, eight flags at a time (the lowest byte
        // first, on a little-endian machine): most flags are 0.
        if (rowStep) {
            int rowStart = row * width;
            for (std::size_t k = 0; k < w && std::endian::native != std::endian::little; ++k)
                if (isStep[k])
                    stepClues.push_back(rowStart + static_cast<int>(k));
            for (std::size_t k = 0; k < w && std::endian::native == std::endian::little; k += 8) {
                std::uint64_t flags = 0;
                std::memcpy(&flags, isStep.data() + k, std::min<std::size_t>(8, w - k));
                while (flags) {
                    int lowest = std::countr_zero(flags) / 8;
                    stepClues.push_back(rowStart + static_cast<int>(k) + lowest);
                    flags &= ~(std::uint64_t{0xff} << (8 * lowest));
                }
            }
        }
    }
    if (!anyEquation)
        return Outcome::NoEquation;
    if (stepClues.empty())
        return Outcome::NoStep;
    return Outcome::Steps;
}
