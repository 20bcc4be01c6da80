#!/usr/bin/env python3
"""Tunes goal counts (and, when that is not enough, moves) in a copy of the catalogue until the
greedy bot's win rate of every level lies in the band its place in the block asks for.

    python3 tools/level-design/balance.py --tool build/release/tools/linkloop-tool \
        --levels src/board/levels.json --out /tmp/levels.json [--rounds 8] [--games 200] \
        [--only 50,55,59]

`--only` retunes just the listed levels (and plays only them), e.g. the few that a change of the
bot moved out of their band; the rest of the file is left as it is.

Then check the result (`linkloop-tool levels check --file /tmp/levels.json`), look at the changes
and copy it over src/board/levels.json.

What it touches: only levels that are not fixed entries; per level, the goals paid for with moves
(colour goals, the any-cell goal, letters) and the grass goal (never above the grass on the board).
Box, egg, balloon and jug goals stay as the board holds them unless a level is still too hard
with every other goal at its floor; then those come down too, never below 2. Moves change last, and
only inside the block's range, never on the level that holds the block's lowest or highest moves.

Targets: levels 1 to 10 at 90 % or more; every other level at 20 % or more, on a saw-tooth within
its block: effort climbs over five levels and drops back, and the block ends on its hardest level.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

FIXED = {1, 2, 4, 16, 19, 20, 25, 26, 33, 34, 100, 225}
BLOCK_MOVES = {1: (14, 30), 26: (15, 35), 51: (20, 40), 76: (22, 40), 101: (25, 41), 126: (23, 40),
               151: (20, 40), 176: (25, 45), 201: (25, 50)}
OBSTACLE_GOALS = {6: "balloons", 7: "boxes", 10: "jugs", 12: "eggs"}


def target(level):
    """(lowest, highest) win rate wanted for a level."""
    # The floors sit a little above the promises (90 % and 20 %) so that a fresh run of games,
    # with its own luck, still keeps them.
    if level <= 10:
        return 0.94, 1.0
    p = (level - 1) % 25
    block = (level - 1) // 25
    centre = [0.88, 0.74, 0.6, 0.47, 0.36][p % 5] - 0.012 * block
    if p == 24:
        centre = 0.3
    if p < 5 and block == 0:
        centre = max(centre, 0.9)
    return max(0.27, centre - 0.1), min(1.0, centre + 0.1)


def block_first(level):
    return ((level - 1) // 25) * 25 + 1


def supply(entry, key):
    if key == "boxes":
        return len({s for v in entry.get("boxes", {}).values() for s in v})
    return len(set(entry.get(key, [])))


class Knob:
    """One number per level that sets its effort: 1 is the level as drafted, lower is easier.

    Goals paid for with moves (colours, any cell, letters) and the grass goal scale with it; box,
    egg, balloon and jug goals only come down once it is below 0.6; below 0.5 the level also gets
    more moves, above 1.5 fewer. The search halves the interval between the efforts known to be too
    easy and too hard, so it settles in a few rounds despite the noise of a finite number of games."""

    def __init__(self, entry, protected):
        self.base_goals = [list(g) for g in entry["goals"]]
        self.base_moves = entry["moves"]
        self.protected = protected
        self.value = 1.0
        self.easy = None  # highest effort seen too easy
        self.hard = None  # lowest effort seen too hard

    def apply(self, entry):
        d = self.value
        goals = []
        for kind, count in self.base_goals:
            if kind <= 5 or kind == 11:
                new = min(100, round(count * d))
            elif kind == 9:
                new = min(supply(entry, "grass"), round(count * d))
            else:
                new = min(supply(entry, OBSTACLE_GOALS[kind]), round(count * min(1.0, d / 0.6)))
            goals.append([kind, max(2, new)])
        entry["goals"] = goals
        lo, hi = BLOCK_MOVES[block_first(entry["level"])]
        moves = self.base_moves
        if not self.protected:
            if d < 0.5:
                moves = round(self.base_moves * (1 + (0.5 - d)))
            elif d > 1.5:
                moves = round(self.base_moves * (1 - 0.4 * (d - 1.5)))
        entry["moves"] = max(lo, min(hi, moves))

    def update(self, win, lo, hi):
        if lo <= win <= hi:
            return False
        if win < lo:
            self.hard = self.value if self.hard is None else min(self.hard, self.value)
            if self.easy is not None and self.easy > self.hard:
                self.easy = None  # noise: forget the contradicting bound
            self.value = (self.value + self.easy) / 2 if self.easy is not None else self.value * 0.6
        else:
            self.easy = self.value if self.easy is None else max(self.easy, self.value)
            if self.hard is not None and self.hard < self.easy:
                self.hard = None
            self.value = (self.value + self.hard) / 2 if self.hard is not None else self.value * 1.35
        self.value = max(0.05, min(3.0, self.value))
        return True


def simulate(tool, levels, games, seed, jobs, only=None):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        write(levels, f)
        path = f.name
    try:
        picks = [["--all"]] if only is None else [["--level", str(n)] for n in sorted(only)]
        out = "".join(subprocess.run([tool, "simulate"] + pick + ["--games", str(games), "--seed", str(seed), "--jobs",
                                      str(jobs), "--file", path], check=True, capture_output=True, text=True).stdout
                      for pick in picks)
    finally:
        os.unlink(path)
    return {r["level"]: r for r in map(json.loads, out.splitlines())}


def write(levels, out):
    out.write("[\n")
    for i, e in enumerate(levels):
        out.write(json.dumps(e, separators=(", ", ": ")) + (",\n" if i + 1 < len(levels) else "\n"))
    out.write("]\n")


def protected_moves(levels):
    """Levels whose moves are a block's lowest or highest value and the only ones holding it."""
    keep = set()
    for first, (lo, hi) in BLOCK_MOVES.items():
        block = [e for e in levels if first <= e["level"] < first + 25]
        for value in (lo, hi):
            holders = [e["level"] for e in block if e["moves"] == value]
            if len(holders) == 1:
                keep.add(holders[0])
    return keep


def tune(levels, results, knobs):
    changes = 0
    for e in levels:
        n = e["level"]
        if n in FIXED or n not in results:
            continue
        lo, hi = target(n)
        if knobs[n].update(results[n]["winRate"], lo, hi):
            knobs[n].apply(e)
            changes += 1
    return changes


def report(levels, results, stream):
    outside = 0
    for e in levels:
        n = e["level"]
        if n not in results:
            continue
        lo, hi = target(n)
        win = results[n]["winRate"]
        if not lo <= win <= hi:
            outside += 1
    low = [n for n in results if results[n]["winRate"] < 0.2]
    stream.write("outside their band: %d; below 20 %%: %s\n" % (outside, low))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--games", type=int, default=200)
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--fixups", type=int, default=4)
    parser.add_argument("--only", help="comma-separated levels: tune and play just these")
    args = parser.parse_args()
    only = None if args.only is None else {int(n) for n in args.only.split(",")}
    levels = json.load(open(args.levels))
    keep = protected_moves(levels)
    knobs = {e["level"]: Knob(e, e["level"] in keep) for e in levels}
    for round_ in range(args.rounds):
        results = simulate(args.tool, levels, args.games, args.seed + round_, args.jobs, only)
        sys.stderr.write("round %d: " % round_)
        report(levels, results, sys.stderr)
        if tune(levels, results, knobs) == 0:
            break
    # Last, the promises themselves, on fresh luck and more games: any level that a new run puts
    # under its floor is made easier (never harder) until none is.
    for attempt in range(args.fixups):
        results = simulate(args.tool, levels, args.games * 2, args.seed + 1000 + attempt, args.jobs, only)
        sys.stderr.write("check %d: " % attempt)
        report(levels, results, sys.stderr)
        short = [e for e in levels if e["level"] not in FIXED and e["level"] in results and
                 results[e["level"]]["winRate"] < (0.92 if e["level"] <= 10 else 0.24)]
        if not short:
            break
        for e in short:
            knob = knobs[e["level"]]
            knob.value *= 0.85
            knob.apply(e)
    with open(args.out, "w") as out:
        write(levels, out)


if __name__ == "__main__":
    main()
