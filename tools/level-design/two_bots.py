#!/usr/bin/env python3
"""Plays the greedy and the lookahead bot on a few levels of a catalogue file, the same games for
both, and prints each level's two win rates beside its target band: the check of a hand change
that the effort knob of balance.py cannot make (a saw's hardest step that a planner wins nearly
always wants fewer moves with a smaller goal, not larger goals).

    python3 tools/level-design/two_bots.py --tool build/release/linkloop-tool \\
        --levels /tmp/levels.json --only 205,210 [--games 100] [--seed 7] [--budget 64] [--jobs 3]
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from balance import FIXED, PLANNER_CAP, target  # noqa: E402


def play(tool, path, level, policy, args):
    out = subprocess.run([tool, "simulate", "--level", str(level), "--games", str(args.games), "--seed",
                          str(args.seed), "--policy", policy, "--budget", str(args.budget), "--jobs", str(args.jobs),
                          "--file", path], check=True, capture_output=True, text=True).stdout
    return json.loads(out)["winRate"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--levels", required=True)
    parser.add_argument("--only", required=True, help="comma-separated levels")
    parser.add_argument("--games", type=int, default=100)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--budget", type=int, default=64)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    for n in sorted(int(x) for x in args.only.split(",")):
        greedy = play(args.tool, args.levels, n, "greedy", args)
        look = play(args.tool, args.levels, n, "lookahead", args)
        lo, hi = target(n)
        if n in FIXED:
            verdict = "fixed entry"
        elif not lo <= greedy <= hi:
            verdict = "greedy outside its band"
        elif n % 5 == 0 and look >= PLANNER_CAP:
            verdict = "lookahead wins nearly always"
        else:
            verdict = "in its band"
        print("level %d: greedy %.0f %%, lookahead %.0f %%, band %.0f-%.0f %%: %s" % (
            n, 100 * greedy, 100 * look, 100 * lo, 100 * hi, verdict))


if __name__ == "__main__":
    main()
