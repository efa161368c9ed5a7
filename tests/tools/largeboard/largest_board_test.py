#!/usr/bin/env python3
"""A board of the largest size the format allows, played through `dapplo`.

Usage: largest_board_test.py DAPPLO [SIDE]

Makes a SIDE x SIDE puzzle (default 1024) from a seed (LARGEST_BOARD_SEED, or
a fixed one so that every run of CI plays the same board), then:
  1. `dapplo info` reads it;
  2. a session opens it, taps, drags, paints a few cells by index (the first
     and the last among them), undoes and redoes, goes to the background
     (the save, the history and the view state are written), leaves the board
     for a small one and takes the surface down and up again;
  3. `dapplo info --save` reads the save back: the painted cells are there;
  4. a second session opens the board again from its files and asks the
     assistant nothing heavier than whether the board is solved.
Every step must end with status 0 and without an error line from the host
or an error or warning the core logged.
"""

import json
import os
import random
import subprocess
import sys
import tempfile

dapplo = sys.argv[1]
side = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
seed = int(os.environ.get("LARGEST_BOARD_SEED", "20260101"))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def make_puzzle(path, serial, side=side):
    rng = random.Random(seed)
    # Regions: blocks of 8 x 8 cells painted or not, with a little noise.
    blocks = [[rng.random() < 0.5 for _ in range(side // 8 + 1)] for _ in range(side // 8 + 1)]
    solution = [[int(blocks[r // 8][c // 8] != (rng.random() < 0.05)) for c in range(side)] for r in range(side)]
    # A clue counts the painted cells of its 3 x 3 block: column sums of
    # three rows, then sums of three neighbouring columns.
    zero = [0] * side
    rows = []
    for r in range(side):
        above = solution[r - 1] if r > 0 else zero
        below = solution[r + 1] if r + 1 < side else zero
        column = [a + b + c for a, b, c in zip(above, solution[r], below)]
        left = [0] + column[:-1]
        right = column[1:] + [0]
        counts = [a + b + c for a, b, c in zip(left, column, right)]
        rows.append([count if rng.random() < 0.5 else -1 for count in counts])

    def grid(cells):
        return "".join('<row y="%d">%s</row>\n' % (y, " ".join(map(str, row))) for y, row in enumerate(cells))

    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<puzzle><header>'
                  "<guid>00000065-0000-4000-8000-0000000%s</guid><serialNumber>%s</serialNumber>"
                  "<builderVersion>test 1</builderVersion><creationDate>2026-01-01</creationDate>"
                  '<formatVersion major="1" minor="0"/><code family="dapplo" variant="s" model="std"/>'
                  '<properties><numeric name="difficulty" value="3"/><text name="name">Largest</text></properties>'
                  '</header><data><palette size="2"><color id="0" rgb="F4F1E8"/><color id="1" rgb="2B3A55"/>'
                  "</palette><source>\n%s</source><solution>\n%s</solution>"
                  '<dimensions width="%d" height="%d"/></data></puzzle>\n'
                  % (serial, serial, grid(rows), grid(solution), side, side))


def run(name, arguments, script=None):
    done = subprocess.run([dapplo] + arguments, input=script, capture_output=True, text=True, timeout=240)
    if done.returncode != 0:
        fail("%s: exit status %d\n%s" % (name, done.returncode, done.stderr[-2000:]))
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    for line in lines:
        if "error" in line or line.get("log") in ("E", "W"):
            fail("%s: %s" % (name, json.dumps(line)))
    # `dapplo info` logs through standard error.
    for line in done.stderr.splitlines():
        if line.startswith(("E/", "W/")):
            fail("%s: %s" % (name, line))
    return lines


with tempfile.TemporaryDirectory() as work:
    big, small = os.path.join(work, "big.xml"), os.path.join(work, "small.xml")
    make_puzzle(big, "10000")
    make_puzzle(small, "10001", 8)
    data = os.path.join(work, "data")
    os.mkdir(data)
    big_id, small_id = "dapplos10000", "dapplos10001"

    info = run("info", ["info", "--data-dir", data, big])
    if not info or info[0].get("width") != side or info[0].get("height") != side:
        fail("info: %s" % (info[:1],))

    last = side * side - 1
    session = "\n".join([
        "install " + big, "install " + small, "set-puzzle " + big_id, "load", "frame",
        "touch-began 1 540 960", "touch-ended 1 540 960", "frame 0.5",
        "touch-began 1 300 900", "touch-moved 1 340 900", "touch-moved 1 400 900", "touch-ended 1 400 900",
        "frame 0.5",
        "debug set-cell 0 1", "debug set-cell %d 0" % last, "debug set-cell %d 1" % (side + 1),
        "call nativeUndo", "call nativeRedo", "frame",
        "background", "foreground", "frame",
        "set-puzzle " + small_id, "load", "frame", "surface-lost", "frame", ""])
    lines = run("session", ["run", "--data-dir", data], session)
    if sum(1 for line in lines if line.get("native") == "nativeSetPuzzle") != 2:
        fail("session: not every step ran: %s" % json.dumps(lines)[-2000:])

    saves = [os.path.join(root, "save.xml") for root, _, files in os.walk(data)
             if os.path.basename(root) == big_id and "save.xml" in files]
    if not saves:
        fail("no save written for " + big_id)
    else:
        reread = run("info --save", ["info", "--data-dir", data, "--save", saves[0], big])
        filled = reread[0].get("filled", 0) if reread else 0
        if filled < 3:
            fail("the save holds %d decided cells, at least the 3 painted by index expected" % filled)

    again = "\n".join(["set-puzzle " + big_id, "load", "frame", "call nativeIsSolved", "call nativeHasUndo", ""])
    lines = run("reopen", ["run", "--data-dir", data], again)
    answers = {line["native"]: line.get("result") for line in lines if "native" in line}
    if answers.get("nativeIsSolved") is not False:
        fail("reopened: nativeIsSolved answered %r" % answers.get("nativeIsSolved"))
    if answers.get("nativeHasUndo") is not True:
        fail("reopened: the history did not come back (nativeHasUndo %r)" % answers.get("nativeHasUndo"))

print("%d failure(s); side %d, seed %d" % (len(failures), side, seed))
sys.exit(1 if failures else 0)
