#!/usr/bin/env python3
"""`dapplo play` in a real window: an X server of the test's own (Xvfb) with a
small window manager (openbox), real X input from xdotool, closing through
the window manager (wmctrl -c, a real close request).

usage: play_test.py DAPPLO REPOSITORY SHOTS_DIR

The stories below play the 5 by 5 heart as a player would and check what
the window shows (the screenshot written when it closes) and what the core
wrote (save, undo history, view state). Nothing waits a fixed time alone:
every step waits for the window or for the line the host prints once the
step was handled, with a generous limit for a loaded machine.

Without Xvfb and without a display the test says so and is skipped (77).
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import zlib

SKIP = 77
LIMIT = 90  # seconds for any one wait, on a loaded machine

dapplo, repository, shots = sys.argv[1], sys.argv[2], sys.argv[3]
heart = os.path.join(repository, "samples", "heart-5x5.xml")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message)


# --- pictures ---------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[9] != 6:
                fail(path + ": not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def pixel(picture, x, y):
    _, _, rows = picture
    return tuple(rows[int(y)][int(x) * 4:int(x) * 4 + 3])


# The board's colours as the view draws them (approximately: the cell's
# middle is well away from lines and digits only for cells without a clue).
def is_painted(colour):
    return sum(colour) < 3 * 110


def is_undecided(colour):
    return min(colour) > 235


def is_hinted(colour):
    r, g, b = colour
    return b > 200 and r < 180 and not is_undecided(colour)


# --- files ------------------------------------------------------------------

def puzzle_dir(data):
    return os.path.join(data, "dapplo", "puzzles", "dapplos01", "dapplos0101")


def saved_cells(data):
    """The save's current values, row by row from the top, as one list."""
    root = ET.parse(os.path.join(puzzle_dir(data), "save.xml")).getroot()
    cells = []
    for row in root.iter("row"):
        cells += [int(word) for word in row.text.split()]
    return cells


def view_state(data):
    root = ET.parse(os.path.join(puzzle_dir(data), "gui.xml")).getroot()
    scale = float(root.find("Scale").get("value"))
    position = root.find("Position")
    cursor = root.find("Cursor")
    return {"scale": scale, "x": float(position.get("x")), "y": float(position.get("y")),
            "cursor": (int(cursor.get("row")), int(cursor.get("col")))}


CELL_POINTS = 32  # the family view's cell side in board units
ROWS = COLUMNS = 5


def cell_geometry(state, window_height, index):
    """View location (y down) of a cell's centre, and its side on screen,
    for a saved view state."""
    row, column = divmod(index, COLUMNS)
    side = CELL_POINTS * state["scale"]
    x = state["x"] + (column + 0.5) * side
    y_up = state["y"] + (ROWS - row - 0.5) * side
    return x, window_height - y_up, side


# The first session fits the board across the 540 pixels wide window below
# a margin of 20: cells of 100 pixels from (20, 20).
FITTED = {"scale": 100 / CELL_POINTS, "x": 20, "y": 960 - 20 - 500}


def centre(state, window_height, index):
    x, y, _ = cell_geometry(state, window_height, index)
    return int(x), int(y)


def sample(state, window_height, index):
    """A point inside the cell near its bottom-left corner: clear of the
    clue's digit and of the grid lines."""
    x, y, side = cell_geometry(state, window_height, index)
    return int(x - side * 0.3), int(y + side * 0.3)


# --- the X server -------------------------------------------------------------

def run(*command, env=None, timeout=LIMIT, check_status=True):
    result = subprocess.run(command, env=env, timeout=timeout, capture_output=True, text=True)
    if check_status and result.returncode != 0:
        fail("%s: status %d: %s" % (" ".join(command), result.returncode, result.stderr.strip()))
    return result.stdout.strip()


def wait_until(what, test, limit=LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    fail("waited %d s for %s" % (limit, what))


def start_x():
    """The environment of an X server with a window manager, or None."""
    tools = [shutil.which(name) for name in ("xdotool", "wmctrl", "openbox")]
    xvfb = shutil.which("Xvfb")
    if xvfb and all(tools):
        read_end, write_end = os.pipe()
        server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                fail("Xvfb did not start")
            number += chunk
        os.close(read_end)
        env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until("the window manager", lambda: subprocess.run(["wmctrl", "-m"], env=env,
                                                                 capture_output=True).returncode == 0)
        return env, [manager, server]
    if os.environ.get("DISPLAY") and all(tools):
        return dict(os.environ), []
    return None, []


# --- one session of play ----------------------------------------------------

class Session:
    def __init__(self, env, data, name, *options):
        self.env = env
        self.data = data
        self.log_path = os.path.join(data, name + ".log")
        self.shot = os.path.join(data, name + ".png")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([dapplo, "play", "--data-dir", data, "--screenshot", self.shot,
                                         *options, heart], env=env, stdout=subprocess.DEVNULL, stderr=self.log)
        self.seen = 0  # the part of the log already matched
        self.window = None

    def text(self):
        with open(self.log_path) as log:
            return log.read()

    def wait_line(self, pattern):
        """The first match of `pattern` after the last matched line."""
        regex = re.compile(pattern)

        def found():
            if self.process.poll() is not None and not regex.search(self.text(), self.seen):
                fail("play ended (status %s) before '%s':\n%s" % (self.process.returncode, pattern, self.text()))
            return regex.search(self.text(), self.seen)
        match = wait_until("'%s' from play" % pattern, found)
        self.seen = match.end()
        return match

    def open(self):
        self.wait_line(r"play: window \d+x\d+")
        ids = wait_until("the window", lambda: run("xdotool", "search", "--onlyvisible", "--pid",
                                                   str(self.process.pid), env=self.env, check_status=False))
        self.window = ids.split()[0]
        run("xdotool", "windowactivate", "--sync", self.window, env=self.env)
        return self

    def key(self, name, line):
        run("xdotool", "key", name, env=self.env)
        return self.wait_line(line)

    def click(self, x, y):
        run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1", env=self.env)

    def drag(self, points, step=10):
        """Button down at the first point, through the others in moves of
        about `step` pixels, as a hand moves a mouse, and up at the last."""
        (x, y), rest = points[0], points[1:]
        command = ["xdotool", "mousemove", "--window", self.window, str(x), str(y), "mousedown", "1"]
        for to_x, to_y in rest:
            moves = max(1, int(max(abs(to_x - x), abs(to_y - y)) / step))
            for i in range(1, moves + 1):
                command += ["mousemove", "--window", self.window,
                            str(x + (to_x - x) * i // moves), str(y + (to_y - y) * i // moves)]
            x, y = to_x, to_y
        run(*command, "mouseup", "1", env=self.env)

    def title(self):
        return run("xdotool", "getwindowname", self.window, env=self.env)

    def close(self, status=0):
        run("wmctrl", "-i", "-c", self.window, env=self.env)
        try:
            ended = self.process.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("play did not end after the close request")
        self.log.close()
        check(ended == status, "the window closes (status %d)" % status)
        check("play: background" in self.text(), "closing goes to the background first")
        return read_png(self.shot)


# --- the stories ----------------------------------------------------------------

def bad_input(env, data):
    broken = os.path.join(data, "broken.xml")
    with open(broken, "w") as out:
        out.write("<puzzle><header>")
    for name, path in [("a missing file", os.path.join(data, "missing.xml")), ("a broken file", broken)]:
        played = subprocess.run([dapplo, "play", "--data-dir", data, path], env=env, capture_output=True,
                                text=True, timeout=LIMIT)
        rendered = subprocess.run([dapplo, "render", "--data-dir", data, "--out", os.path.join(data, "x.png"), path],
                                  capture_output=True, text=True, timeout=LIMIT)
        last = played.stderr.strip().splitlines()[-1] if played.stderr.strip() else ""
        wanted = rendered.stderr.strip().splitlines()[-1].replace("dapplo render:", "dapplo play:")
        check(played.returncode == rendered.returncode == 1 and last == wanted,
              "%s: the line and the status of render (%s)" % (name, last))
        check("play: window" not in played.stderr, name + ": no window")
    no_display = dict(env, DISPLAY=":31999", SDL_VIDEODRIVER="x11")
    played = subprocess.run([dapplo, "play", "--data-dir", data, heart], env=no_display, capture_output=True,
                            text=True, timeout=LIMIT)
    lines = [line for line in played.stderr.splitlines() if line.startswith("dapplo play:")]
    check(played.returncode == 1 and len(lines) == 1 and "cannot open a window" in lines[0],
          "no display: one clear line and status 1 (%s)" % (lines[0] if lines else played.stderr))


def first_game(env, data):
    game = Session(env, data, "first").open()
    # Taps paint the cell under the finger, not at the precision cursor.
    game.key("p", r"play: alert: precision cursor off")
    game.click(*centre(FITTED, 960, 12))
    game.wait_line(r"play: change code 1")
    # The board view takes no touch while its own animation runs.
    game.wait_line(r"play: idle")
    # The bottom row in one drag.
    game.drag([centre(FITTED, 960, index) for index in range(20, 25)])
    hint = game.key("h", r"play: hint (\{.*\})")
    move = json.loads(hint.group(1))
    check(move["category"] >= 0 and move["cells"], "the hint key finds a move: %s" % move["cells"])
    wait_until("the hint in the title", lambda: "hint category" in game.title())
    game.wait_line(r"play: idle")  # the touch highlights have faded
    check(game.title().startswith("Heart - "), "the title shows the name and the play time: " + game.title())
    picture = game.close()
    check(picture[0] == 540 and picture[1] == 960, "the screenshot is the 540 by 960 window")
    check(is_painted(pixel(picture, *sample(FITTED, 960, 12))), "the clicked cell is painted on screen")
    check(all(is_painted(pixel(picture, *sample(FITTED, 960, i))) for i in range(20, 25)), "the dragged row is painted")
    hinted = [i for i in move["cells"] if i != 12 and not (20 <= i < 25)]
    check(any(is_hinted(pixel(picture, *sample(FITTED, 960, i))) for i in hinted), "the hinted move is shown")
    for name in ("save.xml", "queue.xml", "gui.xml"):
        check(os.path.isfile(os.path.join(puzzle_dir(data), name)), "closing writes " + name)
    cells = saved_cells(data)
    check(cells[12] == 1 and cells[20:25] == [1] * 5 and cells.count(1) == 6, "the save holds the painted cells")
    shutil.copy(game.shot, os.path.join(shots, "play-first-game.png"))
    return move


def second_game(env, data):
    state = view_state(data)
    game = Session(env, data, "second").open()
    # The undo history is back: one undo takes the whole row.
    game.key("u", r"play: undo")
    move = json.loads(game.key("h", r"play: hint (\{.*\})").group(1))
    target = next(i for i in move["paints"] + move["crosses"])
    game.wait_line(r"play: idle")  # the scroll to the move has ended
    # A tap inside the shown move commits it (redo is gone: change code 1).
    game.click(*centre(state, 960, target))
    game.wait_line(r"play: change code 1")
    run("xdotool", "windowsize", game.window, "720", "720", env=game.env)
    game.wait_line(r"play: window 720x720")
    game.wait_line(r"play: idle")
    picture = game.close()
    check(picture[0] == 720 and picture[1] == 720, "the screenshot is the resized window")
    cells = saved_cells(data)
    check(cells[12] == 1 and cells[20:25] == [-1] * 5, "one undo took the dragged row back")
    check(all(cells[i] == 1 for i in move["paints"]) and all(cells[i] == 0 for i in move["crosses"]),
          "the tap inside the hint committed its move")
    resized = view_state(data)
    check(resized["scale"] != state["scale"] or resized["x"] != state["x"], "the board is laid out again")
    check(is_painted(pixel(picture, *sample(resized, 720, 12))), "the resized window shows the painted cell")
    check(is_undecided(pixel(picture, *sample(resized, 720, 22))), "... and the undone row")
    shutil.copy(game.shot, os.path.join(shots, "play-resized.png"))
    return move, resized


def third_game(env, data, move, resized):
    game = Session(env, data, "third").open()
    # The hint's commit is the last step of the history.
    game.key("u", r"play: undo")
    picture = game.close()
    cells = saved_cells(data)
    check(cells[12] == 1 and all(cells[i] == -1 for i in move["cells"] if i != 12),
          "reopened: the history carries on (the commit undone as one step)")
    check(view_state(data)["cursor"] == resized["cursor"], "reopened: the view state's cursor is back")
    check(picture[0] == 540 and picture[1] == 960, "reopened at the default size")


def scripted_game(env, data):
    """--script: run's commands fed into the live window; the refused ones
    and a bad one are error lines, the session goes on, the status is 1."""
    fresh = os.path.join(data, "scripted")
    os.makedirs(fresh)
    script = os.path.join(fresh, "session.txt")
    render = os.path.join(fresh, "rotated.png")
    x, y = centre(FITTED, 960, 7)
    with open(script, "w") as out:
        # The board settles first: the view takes no touch while its own
        # animation runs.
        out.write("setting Settings-PrecisionCursor false\nframe 1\n"
                  "touch-began 1 %d %d\ntouch-ended 1 %d %d\nframe 0.4\n"
                  "call nativeHasUndo\n"
                  "load\n"
                  "rotate 600 800\nframe 0.4\nrender %s\n"
                  "frame nonsense\n" % (x, y, x, y, render))
    game = Session(env, fresh, "scripted", "--script", script).open()
    game.wait_line(r"play: script done")
    picture = game.close(status=1)
    text = game.text()
    check("script line 7: load: refused in play" in text, "load is refused in the script with its line")
    check("script line 11: frame: not a number" in text, "a bad line names its line")
    check(read_png(render)[:2] == (600, 800), "rotate resizes the window and render writes its picture")
    cells = saved_cells(fresh)
    check(cells[7] == 1 and cells.count(1) == 1, "the script's tap painted the cell, saved at the close")
    check(picture[0] == 600, "the window keeps the script's size")


def frames_run(env, data):
    shot = os.path.join(data, "frames.png")
    played = subprocess.run([dapplo, "play", "--data-dir", data, "--frames", "20", "--screenshot", shot, heart],
                            env=env, capture_output=True, text=True, timeout=LIMIT)
    check(played.returncode == 0, "--frames ends by itself with status 0")
    picture = read_png(shot)
    check(picture[0] == 540 and is_painted(pixel(picture, *sample(view_state(data), 960, 12))),
          "--frames writes the window's picture with the board as saved")


def gl_run(env, data):
    """The board drawn by GL ES 2 in the window's SDL GL context is the
    canvas's picture: pixel by pixel within 8 levels a channel on at least
    99 % of the pixels, as the renderer comparison has it."""
    shots = {}
    for renderer in ("canvas", "gl"):
        shots[renderer] = os.path.join(data, "frames-%s.png" % renderer)
        played = subprocess.run([dapplo, "play", "--data-dir", data, "--renderer", renderer, "--frames", "40",
                                 "--screenshot", shots[renderer], heart],
                                env=env, capture_output=True, text=True, timeout=LIMIT)
        check(played.returncode == 0 and "GL error" not in played.stderr,
              "--renderer %s: 40 frames, status 0 and no GL error %s" % (renderer, played.stderr.splitlines()[-2:]))
    canvas, gl = read_png(shots["canvas"]), read_png(shots["gl"])
    check(gl[:2] == canvas[:2], "--renderer gl: the window's size")
    within = sum(1 for row_c, row_g in zip(canvas[2], gl[2]) for x in range(0, len(row_c), 4)
                 if max(abs(row_c[x + k] - row_g[x + k]) for k in range(3)) <= 8)
    pixels = canvas[0] * canvas[1]
    check(within >= 0.99 * pixels, "--renderer gl: the canvas's picture (%.3f %% of pixels within 8 levels)" %
          (100.0 * within / pixels))


def main():
    env, processes = start_x()
    if env is None:
        print("SKIP: dapplo play tests: no X display and no Xvfb (install xvfb, openbox, xdotool, wmctrl)")
        return SKIP
    os.makedirs(shots, exist_ok=True)
    data = tempfile.mkdtemp(prefix="dapplo-play-test-")
    try:
        bad_input(env, data)
        move = first_game(env, data)
        move, resized = second_game(env, data)
        third_game(env, data, move, resized)
        frames_run(env, data)
        gl_run(env, data)
        scripted_game(env, data)
    finally:
        for process in processes:
            process.terminate()
            process.wait(timeout=LIMIT)
        shutil.rmtree(data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
