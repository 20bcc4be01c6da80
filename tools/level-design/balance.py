#!/usr/bin/env python3
"""Tunes goal counts (and, when that is not enough, moves) in a copy of the catalogue until the
greedy bot's win rate of every level lies in the band its place in the block asks for.

    python3 tools/level-design/balance.py --tool build/release/tools/linkloop-tool \
        --levels src/board/levels.json --out /tmp/levels.json [--rounds 8] [--games 200] \
        [--only 50,55,59]

`--only` retunes just the listed levels (and plays only them), e.g. the few that a change of the
bot moved out of their band; the rest of the file is left as it is. `--pick GREEDY.jsonl,LOOKAHEAD.jsonl`
takes that list from two runs of the same games, one per bot (scripts/balance leaves them in
build/balance): the levels both bots put outside the band (`two_view`), less the levels that the
recorded replays play (`--replays`, tests/fixtures/replays-corpus by default); `--list` prints the
picks with their reasons and stops.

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


# Two readings of a win rate count as outside the band only beyond this many points: a hundred
# games a level move a rate by about five points from one run of seeds to the next.
NOISE = 0.03
# A saw's hardest step that the planner wins this often asks nothing of a skilled player.
PLANNER_CAP = 0.95


def replayed_levels(folder):
    """Levels the recorded replays play: their file names say so (level-230-borrows-184-won.json
    plays entry 184). Changing one of them would break its replay."""
    levels = set()
    for name in os.listdir(folder):
        for word, number in zip(name.split("-"), name.split("-")[1:]):
            if word in ("level", "borrows") and number.isdigit():
                levels.add(int(number))
    return levels


def two_view(greedy, look, keep=()):
    """Levels to retune from the runs of both bots over the same games, with the reason for each.

    The band is the greedy bot's target; the lookahead bot says whether a skilled player sees the
    same: a level is too easy (too hard) when the greedy bot is above (below) its band by more than
    the noise and the lookahead bot wins at least (at most) as often as it typically does at that
    step of the saw-tooth (the median over the catalogue's levels at that step). A saw's hardest
    step that the lookahead bot wins nearly always is too easy as well, whatever the greedy bot
    does. Fixed entries, the first ten levels and the levels in `keep` are never picked."""
    steps = {}
    for n in look:
        if n > 10 and n not in FIXED:
            steps.setdefault((n - 1) % 5, []).append(look[n]["winRate"])
    typical = {s: sorted(v)[len(v) // 2] for s, v in steps.items()}
    picked = {}
    for n in sorted(greedy):
        if n <= 10 or n in FIXED or n in keep or n not in look:
            continue
        lo, hi = target(n)
        win, planned = greedy[n]["winRate"], look[n]["winRate"]
        usual = typical[(n - 1) % 5]
        if win > hi + NOISE and planned >= usual:
            picked[n] = "too easy: greedy %.0f %% over %.0f-%.0f %%, lookahead %.0f %% (typical %.0f %%)" % (
                100 * win, 100 * lo, 100 * hi, 100 * planned, 100 * usual)
        elif win < lo - NOISE and planned <= usual:
            picked[n] = "too hard: greedy %.0f %% under %.0f-%.0f %%, lookahead %.0f %% (typical %.0f %%)" % (
                100 * win, 100 * lo, 100 * hi, 100 * planned, 100 * usual)
        elif n % 5 == 0 and planned >= PLANNER_CAP:
            picked[n] = "hardest step of its five, and lookahead wins %.0f %%" % (100 * planned)
    return picked


def read_run(path):
    """One `simulate` output: level -> its line."""
    with open(path) as f:
        return {r["level"]: r for r in map(json.loads, filter(str.strip, f))}


def block_first(level):
    return ((level - 1) // 25) * 25 + 1


def supply(entry, key):
    if key == "boxes":
        return len({s for v in entry.get("boxes", {}).values() for s in v})
    if key == "grass":
        # A letter box never leaves its cell, so the grass under it can never be collected.
        return len(set(entry.get("grass", [])) - set(entry.get("letterBoxes", [])))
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
    parser.add_argument("--pick", help="GREEDY.jsonl,LOOKAHEAD.jsonl: tune the levels both runs put outside")
    parser.add_argument("--replays", default=os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures",
                                                          "replays-corpus"),
                        help="folder of recorded replays whose levels --pick leaves alone")
    parser.add_argument("--list", action="store_true", help="with --pick: print the picks and stop")
    args = parser.parse_args()
    only = None if args.only is None else {int(n) for n in args.only.split(",")}
    if args.pick:
        paths = args.pick.split(",")
        if len(paths) != 2:
            sys.exit("balance: --pick takes two runs, GREEDY.jsonl,LOOKAHEAD.jsonl")
        picked = two_view(read_run(paths[0]), read_run(paths[1]), replayed_levels(args.replays))
        for n, why in picked.items():
            sys.stderr.write("level %d: %s\n" % (n, why))
        if args.list:
            return
        only = set(picked) | (only or set())
        if not only:
            sys.stderr.write("balance: no level to retune\n")
            return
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
