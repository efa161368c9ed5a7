#!/usr/bin/env python3
"""The command-line conventions of every `dapplo` command, as a user meets
them: a table of bad options and values per command with the exit status
and the line each gives, then --help and --version.

usage: command_line_test.py DAPPLO SOURCE_DIR VERSION
"""
import json
import os
import subprocess
import sys
import tempfile

dapplo, root, version = sys.argv[1], sys.argv[2], sys.argv[3]
os.chdir(root)
heart = "samples/heart-5x5.xml"
stuck = "tests/fixtures/tools/stuck-3x3.xml"
failures = []


def run(args, stdin=""):
    done = subprocess.run([dapplo] + args, input=stdin.encode(), capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


with tempfile.TemporaryDirectory() as data:
    missing = os.path.join(data, "missing.xml")
    png = os.path.join(data, "x.png")
    d = ["--data-dir", data]
    # (what, arguments, exit status, text on standard error)
    cases = [
        # The dispatcher.
        ("no command", [], 2, "Usage: dapplo"),
        ("unknown command", ["bogus"], 2, "bogus"),
        ("unknown global option", ["--bogus", "info", heart], 2, "--bogus"),
        ("quiet and verbose", ["--quiet", "--verbose", "info", heart], 2, "--quiet and --verbose exclude each other"),
        # info
        ("info: no file", ["info"] + d, 2, "dapplo info: PUZZLE_FILE is required"),
        ("info: unknown option", ["info", "--bogus"] + d + [heart], 2, "dapplo info: The following argument was not expected: --bogus"),
        ("info: --save without a value", ["info", heart, "--save"], 2, "dapplo info: --save: 1 required"),
        ("info: missing save", ["info", "--save", missing] + d + [heart], 1, "dapplo info: cannot read save file " + missing + ": No such file or directory"),
        ("info: save is a directory", ["info", "--save", data] + d + [heart], 1, "dapplo info: cannot read save file " + data + ": it is a directory"),
        # hint
        ("hint: no file", ["hint"] + d, 2, "dapplo hint: PUZZLE_FILE is required"),
        ("hint: two files", ["hint"] + d + [heart, heart], 2, "dapplo hint: The following argument was not expected: " + heart),
        ("hint: select beyond 32 bits", ["hint", "--select", "99999999999,1"] + d + [heart], 2, "dapplo hint: --select: expected ROW,COL, two 32-bit integers: 99999999999,1"),
        ("hint: select one number", ["hint", "--select", "1"] + d + [heart], 2, "--select: expected ROW,COL"),
        ("hint: select three numbers", ["hint", "--select", "1,2,3"] + d + [heart], 2, "--select: expected ROW,COL"),
        ("hint: select not numbers", ["hint", "--select", "a,b"] + d + [heart], 2, "--select: expected ROW,COL"),
        ("hint: select with a plus", ["hint", "--select", "+1,2"] + d + [heart], 2, "--select: expected ROW,COL"),
        ("hint: missing save", ["hint", "--save", missing] + d + [heart], 1, "dapplo hint: cannot read save file " + missing),
        ("hint: missing puzzle", ["hint"] + d + [missing], 1, "dapplo hint: " + missing + " is not a readable Dapplo puzzle"),
        # solve
        ("solve: no file", ["solve"] + d, 2, "dapplo solve: PUZZLE_FILE is required"),
        ("solve: unknown option", ["solve", "--select", "1,1"] + d + [heart], 2, "dapplo solve: The following arguments were not expected: " + heart + " --select"),
        ("solve: missing save", ["solve", "--save", missing] + d + [heart], 1, "dapplo solve: cannot read save file " + missing),
        ("solve: stuck", ["solve"] + d + [stuck], 3, ""),
        # render
        ("render: no output", ["render"] + d + [heart], 2, "dapplo render: --out is required"),
        ("render: size too big", ["render", "--out", png, "--size", "100x4097"] + d + [heart], 2, "dapplo render: --size: expected WxH, 16 to 4096 pixels a side: 100x4097"),
        ("render: size wrapping round 32 bits", ["render", "--out", png, "--size", "4294967306x10"] + d + [heart], 2, "--size: expected WxH"),
        ("render: size negative", ["render", "--out", png, "--size", "-100x100"] + d + [heart], 2, "--size: expected WxH"),
        ("render: missing save", ["render", "--out", png, "--save", missing] + d + [heart], 1, "dapplo render: cannot read save file " + missing),
        ("render: flag with a value", ["render", "--out", png, "--hint=maybe"] + d + [heart], 2, "dapplo render:"),
        # run
        ("run: two scripts", ["run"] + d + [missing, missing], 2, "dapplo run: The following argument was not expected"),
        ("run: takes no save", ["run", "--save", heart] + d, 2, "dapplo run: The following argument was not expected: --save"),
        ("run: missing script", ["run"] + d + [missing], 1, "dapplo run: cannot read " + missing),
        # gallery
        ("gallery: no directory", ["gallery"] + d, 2, "dapplo gallery: OUTDIR is required"),
        ("gallery: takes no save", ["gallery", "--save", heart] + d + [data], 2, "dapplo gallery: The following arguments were not expected: " + data + " --save"),
        ("gallery: directory under a file", ["gallery"] + d + [os.path.join(root, heart, "pictures")], 1, "dapplo gallery: cannot create"),
        # make
        ("make: negative seed", ["make", "--size", "5x5", "--seed", "-1"], 2, "dapplo make: --seed wants a whole number from 0 to 18446744073709551615, not \"-1\""),
        ("make: seed beyond 64 bits", ["make", "--size", "5x5", "--seed", "18446744073709551616"], 2, "--seed wants a whole number"),
        ("make: size wrapping round 32 bits", ["make", "--size", "4294967306x10", "--seed", "1"], 2, "dapplo make: --size wants WxH, each from 1 to 200, not \"4294967306x10\""),
        ("make: keep above 1", ["make", "--size", "5x5", "--seed", "1", "--keep", "2"], 2, "dapplo make: --keep wants a number from 0 to 1"),
        ("make: no seed", ["make", "--size", "5x5"], 2, "dapplo make: --seed N is needed"),
        ("make: seed and count", ["make", "--size", "5x5", "--seed", "1", "--count", "2"], 2, "dapplo make: --seed excludes --count"),
        ("make: unwritable output", ["make", "--size", "5x5", "--seed", "1", "--out", "/proc/dapplo.xml"], 1, "dapplo make: cannot write /proc/dapplo.xml"),
        # rate
        ("rate: no file", ["rate"], 2, "dapplo rate: PUZZLE_FILE is required"),
        ("rate: no workers", ["rate", "-j", "0", heart], 2, "dapplo rate: -j,--jobs wants a whole number from 1 to 1024"),
        ("rate: missing file", ["rate", missing], 1, ""),
        # play (a bad option or file is refused before any window opens)
        ("play: density out of range", ["play", "--density", "0"] + d + [heart], 2, "dapplo play: --density"),
        ("play: frames without a screenshot", ["play", "--frames", "5"] + d + [heart], 2, "dapplo play: --frames requires --screenshot"),
        ("play: window too small", ["play", "--size", "10x10"] + d + [heart], 2, "dapplo play: --size: expected WxH"),
        ("play: missing puzzle", ["play"] + d + [missing], 1, "dapplo play: cannot read " + missing),
    ]
    for what, args, status, message in cases:
        got, out, err = run(args)
        if got != status:
            failures.append(f"{what}: exit status {got}, expected {status}: {err}")
        if message not in err:
            failures.append(f"{what}: standard error lacks {message!r}: {err}")
        if status == 2 and out:
            failures.append(f"{what}: bad usage printed on standard output: {out}")
        if status == 2 and err and not err.rstrip().endswith("--help'.") and args:
            failures.append(f"{what}: a usage error points to --help: {err}")

    # A missing puzzle file is a line with the reason, not a record of
    # empty values; the other files still get theirs.
    got, out, err = run(["info"] + d + [missing, heart])
    lines = [json.loads(line) for line in out.splitlines()]
    if got != 1 or len(lines) != 2 or lines[0] != {"file": missing, "error": "cannot read " + missing + ": No such file or directory"} \
            or lines[1].get("id") != "dapplos0101":
        failures.append(f"info missing file: status {got}: {out}")

    # A script's failed line: its number in the error line, and status 1.
    got, out, err = run(["run"] + d, "# a comment\n\nbogus\nset-puzzle x\n")
    if got != 1 or out.splitlines() != ['{"error": "unknown command: bogus", "line": 3}', '{"native": "nativeSetPuzzle", "result": null}']:
        failures.append(f"run failed line: status {got}: {out}")
    got, out, err = run(["run"] + d, "load\n")
    if got != 1 or out.splitlines() != ['{"error": "load: no puzzle was set (set-puzzle ID first)", "line": 1}']:
        failures.append(f"run load before set-puzzle: status {got}: {out}")

    # --out - writes the PNG to standard output and the line to standard error.
    done = subprocess.run([dapplo, "render", "--out", "-"] + d + [heart], capture_output=True, timeout=120)
    if done.returncode != 0 or not done.stdout.startswith(b"\x89PNG\r\n") or \
            json.loads(done.stderr.decode()) != {"render": "-", "width": 1080, "height": 1920}:
        failures.append(f"render --out -: status {done.returncode}: {done.stderr!r}")

    # --quiet leaves only errors of the core's log, --verbose everything.
    broken = "tests/fixtures/format/bad-clue.xml"
    _, _, err = run(["info"] + d + [broken])
    if "W/dapplo: Puzzle CAF XML parse failed" not in err:
        failures.append(f"default log shows warnings: {err}")
    _, _, err = run(["--quiet", "info"] + d + [broken])
    if "W/dapplo" in err:
        failures.append(f"--quiet still shows warnings: {err}")
    _, _, err = run(["info", "--quiet"] + d + [broken])
    if "W/dapplo" in err:
        failures.append(f"--quiet after the command still shows warnings: {err}")

# --help on every command: status 0, on standard output, every line within
# 80 columns, the exit statuses written out.
for command in ["", "info", "hint", "solve", "render", "run", "gallery", "make", "rate", "play"]:
    args = ([command] if command else []) + ["--help"]
    got, out, err = run(args)
    if got != 0 or err:
        failures.append(f"{command} --help: status {got}: {err}")
    if "Exit status: 0 done, 1 the work failed" not in out or "3 the assistant is stuck" not in out:
        failures.append(f"{command} --help lacks the exit statuses: {out}")
    for line in out.splitlines():
        if len(line) > 80:
            failures.append(f"{command} --help: a line wider than 80 columns: {line!r}")

got, out, err = run(["--version"])
if got != 0 or out.strip() != "dapplo " + version:
    failures.append(f"--version: status {got}: {out!r}, expected dapplo {version}")

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("dapplo command line: all checks passed")
sys.exit(1 if failures else 0)
