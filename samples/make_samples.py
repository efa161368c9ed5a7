#!/usr/bin/env python3
"""Writes the bundled sample puzzles from the pictures below.

Each picture is a solution: '#' painted, '.' empty. Every cell first gets its
clue (painted cells in the cell's block: itself and its up to eight
neighbours); then clues are taken away one by one, in a fixed shuffled order,
as long as the picture stays the only solution. The result is written as a
puzzle file next to this script. Run it again after changing a picture:

    python3 samples/make_samples.py
"""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

PICTURES = {
    "heart-5x5": ("Heart", 2, [
        ".#.#.",
        "#####",
        "#####",
        ".###.",
        "..#..",
    ]),
    "boat-8x8": ("Boat", 3, [
        "...#....",
        "...##...",
        "...###..",
        "...####.",
        "...#....",
        "########",
        ".######.",
        "..####..",
    ]),
    "tree-10x10": ("Tree", 4, [
        "....##....",
        "...####...",
        "..######..",
        "...####...",
        "..######..",
        ".########.",
        "##########",
        "....##....",
        "....##....",
        "..######..",
    ]),
}

SERIALS = {"heart-5x5": "0101", "boat-8x8": "0102", "tree-10x10": "0103"}


def block(r, c, height, width):
    return [(rr, cc) for rr in range(r - 1, r + 2) for cc in range(c - 1, c + 2)
            if 0 <= rr < height and 0 <= cc < width]


def clues_of(solution):
    height, width = len(solution), len(solution[0])
    return [[sum(solution[rr][cc] for rr, cc in block(r, c, height, width)) for c in range(width)]
            for r in range(height)]


def count_solutions(clues, height, width, limit=2):
    """Solutions of the clue grid (-1: no clue), counted up to `limit`."""
    cells = [(r, c) for r in range(height) for c in range(width)]
    constraints = {}  # cell -> clues whose block holds it
    for r in range(height):
        for c in range(width):
            if clues[r][c] >= 0:
                members = block(r, c, height, width)
                for cell in members:
                    constraints.setdefault(cell, []).append((clues[r][c], members))
    value = {}

    def consistent(cell):
        for clue, members in constraints.get(cell, []):
            painted = sum(1 for m in members if value.get(m) == 1)
            open_cells = sum(1 for m in members if m not in value)
            if painted > clue or painted + open_cells < clue:
                return False
        return True

    found = 0

    def search(i):
        nonlocal found
        if found >= limit:
            return
        if i == len(cells):
            found += 1
            return
        cell = cells[i]
        for v in (0, 1):
            value[cell] = v
            if consistent(cell):
                search(i + 1)
            del value[cell]

    search(0)
    return found


def reduce_clues(solution, seed):
    height, width = len(solution), len(solution[0])
    clues = clues_of(solution)
    order = [(r, c) for r in range(height) for c in range(width)]
    random.Random(seed).shuffle(order)
    for r, c in order:
        kept = clues[r][c]
        clues[r][c] = -1
        if count_solutions(clues, height, width) != 1:
            clues[r][c] = kept
    return clues


def rows_xml(grid, indent):
    return "\n".join(f'{indent}<row y="{y}">{" ".join(str(v) for v in row)}</row>' for y, row in enumerate(grid))


def puzzle_xml(name, difficulty, serial, solution, clues):
    height, width = len(solution), len(solution[0])
    guid = "%08x-0000-4000-8000-%012x" % (int(serial), int(serial) * 7919)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<puzzle>
\t<header>
\t\t<guid>{guid}</guid>
\t\t<serialNumber>{serial}</serialNumber>
\t\t<builderVersion>dapplo-samples 1</builderVersion>
\t\t<creationDate>2026-01-01</creationDate>
\t\t<formatVersion major="1" minor="0"/>
\t\t<code family="dapplo" variant="s" model="std"/>
\t\t<properties>
\t\t\t<numeric name="difficulty" value="{difficulty}"/>
\t\t\t<text name="name">{name}</text>
\t\t</properties>
\t</header>
\t<data>
\t\t<palette size="2">
\t\t\t<color id="0" rgb="F4F1E8"/>
\t\t\t<color id="1" rgb="2B3A55"/>
\t\t</palette>
\t\t<source>
{rows_xml(clues, chr(9) * 3)}
\t\t</source>
\t\t<solution>
{rows_xml(solution, chr(9) * 3)}
\t\t</solution>
\t\t<dimensions width="{width}" height="{height}"/>
\t</data>
</puzzle>
"""


def main():
    for seed, (stem, (name, difficulty, picture)) in enumerate(sorted(PICTURES.items())):
        solution = [[1 if ch == "#" else 0 for ch in line] for line in picture]
        clues = reduce_clues(solution, seed)
        assert count_solutions(clues, len(solution), len(solution[0])) == 1
        with open(os.path.join(HERE, stem + ".xml"), "w", encoding="utf-8") as out:
            out.write(puzzle_xml(name, difficulty, SERIALS[stem], solution, clues))
        print(stem, sum(v >= 0 for row in clues for v in row), "clues")


if __name__ == "__main__":
    main()
