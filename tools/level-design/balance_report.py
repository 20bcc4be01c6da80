#!/usr/bin/env python3
"""Writes docs/balance.md from a `linkloop-tool simulate --all` run (one JSON object per line).

    scripts/tool simulate --all --games 300 --seed 7 --jobs 4 > /tmp/sim.jsonl
    python3 tools/level-design/balance_report.py /tmp/sim.jsonl \
        "scripts/tool simulate --all --games 300 --seed 7 --jobs 4" > docs/balance.md
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from balance import FIXED, target  # noqa: E402


def main():
    path, command = sys.argv[1], sys.argv[2]
    results = [json.loads(line) for line in open(path)]
    games = results[0]["games"]
    out = sys.stdout
    out.write("# Level balance\n\n")
    out.write("How the greedy bot fares on every level of the catalogue: %d games per level, produced by\n\n" % games)
    out.write("    %s\n\n" % command)
    out.write("The greedy bot is described in docs/bot.md; it never takes the add-moves offer.\n\n")
    below = [r["level"] for r in results if r["winRate"] < 0.2]
    early = [r for r in results if r["level"] <= 10]
    out.write("- Levels below 20 %%: %s.\n" % (", ".join(map(str, below)) if below else "none"))
    out.write("- Levels 1 to 10: lowest win rate %.0f %%.\n" % (100 * min(r["winRate"] for r in early)))
    fixed_low = [n for n in below if n in FIXED]
    if fixed_low:
        out.write("- Of those, fixed entries that are kept exactly as they stand: %s.\n" % ", ".join(map(str, fixed_low)))
    out.write("- Targets: levels 1 to 10 at 90 % or more; the rest on a saw-tooth within each block of 25 (effort\n"
              "  climbs over five levels and drops back, the block ends on its hardest level), never below 20 %.\n"
              "  The band is the tuning target (`tools/level-design/balance.py`); fixed entries are not tuned.\n\n")
    out.write("Per block, the win rates in level order (percent):\n\n")
    for first in range(1, 226, 25):
        block = [r for r in results if first <= r["level"] < first + 25]
        out.write("    %3d-%3d  %s\n" % (first, first + 24, " ".join("%3d" % round(100 * r["winRate"]) for r in block)))
    out.write("\n| level | win rate | mean moves left (wins) | mean moves used | target band |\n")
    out.write("| --- | --- | --- | --- | --- |\n")
    for r in results:
        lo, hi = target(r["level"])
        band = "fixed entry" if r["level"] in FIXED else "%.0f-%.0f %%" % (100 * lo, 100 * hi)
        out.write("| %d | %.1f %% | %.1f | %.1f | %s |\n" % (r["level"], 100 * r["winRate"], r["movesLeftMean"],
                                                         r["movesUsedMean"], band))


if __name__ == "__main__":
    main()
