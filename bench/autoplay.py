#!/usr/bin/env python3
"""A child who always knows the answer, as a headless script; and what a trace shows was played.

    bench/autoplay.py play GAME SCRIPT (--questions N | --stamps N) [GAME OPTIONS...]
    bench/autoplay.py check TRACE (--questions N --activity A | --stamps N)

`play` builds the script move by move: the game is run headless with the script so far, its node
dump says where the right answers are (the right pictures, a pattern shape and its crayon, the
connecting pairs, the magic stamp on the stamp board), and the next move is added. The same
options and script give the same run, so the script replays exactly this play, for example with
--drawn under a benchmark. Play stops once every activity met has finished N questions, or once N
stamps are printed, and ends with 4 s on the last screen.

`check` reads the trace of such a run, prints the questions finished per activity and the stamps
printed, and fails unless activity A finished at least N questions or N stamps were printed.
"""

import json
import os
import subprocess
import sys
import tempfile

DESIGN_W, DESIGN_H = 1024, 640
LOOK_EVERY = 0.5  # seconds between a move and the next look at the screen, as a child waits
LOOKS = 24  # looks per run, after the moves so far
STUCK_RUNS = 60  # runs without a finished question: the player is stuck

# The stamp board's corner, where the magic stamp waits, and drops spread over the board.
STAMP_CORNER = (148, 164)
STAMP_DROPS = [(x, y) for y in (140, 280, 420) for x in (250, 400, 550, 700, 850)]


class Played:
    """What the trace so far shows: questions finished per activity, stamp boards, stamps printed."""

    def __init__(self):
        self.finished, self.activity, self.scene = {}, 0, ""
        self.boards = self.stamps = 0

    def read(self, line):
        if '"ev":"tree"' in line:
            return
        event = json.loads(line)
        if event["ev"] == "store" and event["key"] == "lastQuestionNumber":
            self.activity = event["value"]
        elif event["ev"] == "scene":
            # The player never goes back: a new screen after a question means it was finished.
            if self.scene == "GameLayer":
                self.finished[self.activity] = self.finished.get(self.activity, 0) + 1
            self.scene = event["name"]
            self.boards += self.scene == "Stamps"
        elif event["ev"] == "effect" and event["name"] == "stamp-fx.mp3":
            self.stamps += 1

    def questions(self):
        return sum(self.finished.values())

    def __str__(self):
        counts = " ".join("%d:%d" % item for item in sorted(self.finished.items()))
        return "questions finished per activity %s; %d stamps printed" % (counts, self.stamps)


def window_size(options):
    for i, option in enumerate(options[:-1]):
        if option == "--window":
            w, h = options[i + 1].split("x")
            return int(w), int(h)
    return 1280, 720


def to_design(window, wx, wy):
    """A window pixel of the dump in design units, as script points are given."""
    w, h = window
    scale = min(w / DESIGN_W, h / DESIGN_H)
    wide = w / DESIGN_W > h / DESIGN_H
    ox, oy = ((w - DESIGN_W * scale) / 2, 0) if wide else (0, (h - DESIGN_H * scale) / 2)
    return "%g %g" % (round((wx - ox) / scale, 1), round((wy - oy) / scale, 1))


def visible_nodes(node, above=()):
    """Every visible node with the types of the nodes above it, depth first in drawing order."""
    if not node.get("visible", True):
        return
    yield node, above
    for child in node["children"]:
        yield from visible_nodes(child, above + (node["type"],))


def stamp_move(played):
    if played.stamps >= played.boards:
        return None  # printed: the board goes on by itself
    x, y = STAMP_DROPS[played.stamps % len(STAMP_DROPS)]
    cx, cy = STAMP_CORNER
    return ["down %d %d" % (cx, cy), "move %d %d" % ((cx + x) / 2, (cy + y) / 2), "move %d %d" % (x, y),
            "up %d %d" % (x, y)]


def pattern_move(nodes, items, window):
    """Every shape of the colour pattern is right, with its own crayon raised."""
    crayons = [node for node, above in nodes if node["type"] == "MenuItem" and above[-2:] == ("GameLayer", "Menu")]
    # A painted shape shows its fill, named after the shape's picture, where the shape is.
    fills = {(node["frame"], node["wx"], node["wy"]) for node, _ in nodes if "frame" in node}
    for item in items:
        painted = any(("f-" + child.get("frame", ""), item["wx"], item["wy"]) in fills for child in item["children"])
        if 0 <= item["colour"] < len(crayons) and not painted:
            crayon = crayons[item["colour"]]
            # The crayon's middle is below the window's edge: the child takes it by its tip.
            tip = to_design(window, crayon["wx"], crayon["wy"] + crayon["h"] / 4)
            return ["tap " + tip, "tap " + to_design(window, item["wx"], item["wy"])]
    return None


def next_move(tree, window, played):
    """The script lines of the next move on the screen of this dump; None if there is nothing to do."""
    nodes = list(visible_nodes(tree))
    types = {node["type"] for node, _ in nodes}
    if "Stamps" in types:
        return stamp_move(played)
    if "Question" not in types:
        return None
    # While a new screen slides in, its pictures are still beyond the window's edge.
    on_screen = lambda node: 0 <= node["wx"] <= window[0] and 0 <= node["wy"] <= window[1]
    point = lambda node: to_design(window, node["wx"], node["wy"])
    items = [node for node, _ in nodes if node["type"] == "ItemChoice" and node["enabled"] and on_screen(node)]
    if "Game12" in types:
        return pattern_move(nodes, items, window)
    right = [item for item in items if item["correct"]]
    if right:
        return ["tap " + point(right[0])]
    pairs = {}
    for node, _ in nodes:
        if node["type"] == "ItemChoice18" and not node["done"] and on_screen(node):
            pairs.setdefault(node["pair"], []).append(node)
    for a, *others in pairs.values():
        if others:
            return ["down " + point(a), "move " + point(others[0]), "up " + point(others[0])]
    return None


def wait(lines, seconds):
    """Adds a wait, in one line with the wait before it if there is one."""
    if lines and lines[-1].startswith("wait "):
        seconds += float(lines.pop().split()[1])
    lines.append("wait %g" % seconds)


def write(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def run(game, options, lines):
    """The trace lines of a headless run of this script."""
    with tempfile.TemporaryDirectory(prefix="kolirama-autoplay-") as folder:
        script, trace = os.path.join(folder, "script.txt"), os.path.join(folder, "trace.jsonl")
        write(script, lines)
        subprocess.run([game, "--headless", *options, "--script", script, "--trace", trace], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            return f.read().splitlines()


def play(game, out, goal, count, options):
    reached = lambda p: p.stamps >= count if goal == "--stamps" else p.finished and min(p.finished.values()) >= count
    window = window_size(options)
    lines = ["wait 6.5", "tap 409 320"]  # the play button of the main menu
    looks = []
    for _ in range(LOOKS):
        looks += ["wait %g" % LOOK_EVERY, "dump"]
    runs_since, questions = 0, 0
    while True:
        played, waited, move = Played(), 0, None
        for line in run(game, options, lines + looks):
            if '"ev":"tree"' not in line:
                played.read(line)
                continue
            waited += LOOK_EVERY
            if reached(played):
                break
            move = next_move(json.loads(line)["root"], window, played)
            if move:
                break
        wait(lines, waited)
        if reached(played):
            wait(lines, 4)
            break
        lines += move or []
        runs_since = 0 if played.questions() > questions else runs_since + 1
        questions = played.questions()
        if runs_since > STUCK_RUNS:
            write(out, lines)
            sys.exit("autoplay: stuck on activity %d (%s) after %d questions; the script so far is in %s"
                     % (played.activity, played.scene, questions, out))
    write(out, lines)


def check(trace, goal, count, activity):
    played = Played()
    with open(trace) as f:
        for line in f:
            played.read(line)
    print(played)
    reached = played.stamps >= count if goal == "--stamps" else played.finished.get(activity, 0) >= count
    sys.exit(0 if reached else 1)


def main(argv):
    usage = __doc__.strip().splitlines()[2:4]
    if len(argv) >= 6 and argv[1] == "play" and argv[4] in ("--questions", "--stamps"):
        play(argv[2], argv[3], argv[4], int(argv[5]), argv[6:])
    elif len(argv) == 5 and argv[1] == "check" and argv[3] == "--stamps":
        check(argv[2], argv[3], int(argv[4]), 0)
    elif len(argv) == 7 and argv[1] == "check" and argv[3] == "--questions" and argv[5] == "--activity":
        check(argv[2], argv[3], int(argv[4]), int(argv[6]))
    else:
        sys.exit("usage:\n" + "\n".join(usage))


if __name__ == "__main__":
    main(sys.argv)
