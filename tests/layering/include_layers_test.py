#!/usr/bin/env python3
"""The include graph of the sources points only down the layers.

Usage: include_layers_test.py SOURCE_DIR FOLDER...

FOLDER... are the library folders bottom layer first, as the top
CMakeLists.txt lists them. A source file belongs to the deepest listed folder
that holds it; it may include headers of its own top-level folder and of the
top-level folders listed before it, and, inside its top-level folder, of its
own library folder and of those listed before it. Tests, fuzz targets and
benchmarks sit above everything and are not checked.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def owner(path, folders):
    """The deepest listed folder holding `path` (a path relative to the tree)."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:]
    tops = []
    for folder in folders:
        top = folder.split("/")[0]
        if top not in tops:
            tops.append(top)
    rank = {folder: i for i, folder in enumerate(folders)}
    top_rank = {top: i for i, top in enumerate(tops)}

    faults = []
    for top in tops:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            mine = owner(relative, folders)
            if mine is None:
                continue
            for included in INCLUDE.findall(source.read_text(errors="replace")):
                theirs = owner(included, folders)
                if theirs is None:
                    continue
                my_top, their_top = mine.split("/")[0], theirs.split("/")[0]
                if top_rank[their_top] > top_rank[my_top]:
                    faults.append(f"{relative}: includes {included}, of {their_top}/, a layer above {my_top}/")
                elif their_top == my_top and rank[theirs] > rank[mine]:
                    faults.append(f"{relative}: includes {included}, of {theirs}, a library above {mine}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes point up the layers")
        return 1
    print(f"the includes of {len(folders)} library folders point only down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
