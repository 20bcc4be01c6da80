#!/usr/bin/env python3
"""Writes docs/balance.md and its plots from two `linkloop-tool simulate --all` runs of the same
games, one by the greedy bot and one by the lookahead bot (one JSON object per level and line).
scripts/balance runs both and then this:

    python3 tools/level-design/balance_report.py --greedy G.jsonl --lookahead L.jsonl \\
        --command "scripts/balance ..." --budget 64 [--times DIR] --svg-dir docs/balance > docs/balance.md

The plots are SVG, drawn with matplotlib: win rate per level against the target band, moves left
when won, the gap between the bots per level, and the one bot against the other.
"""

import argparse
import json
import os
import sys

import matplotlib

matplotlib.use("svg")
# Fixed ids in the SVG files: the same runs draw the same bytes.
matplotlib.rcParams["svg.hashsalt"] = "linkloop-balance"
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, os.path.dirname(__file__))
from balance import FIXED, replayed_levels, target, two_view  # noqa: E402

GREEDY = "#3a6fb0"
LOOKAHEAD = "#d2691e"
BAND = "#9fd49f"


CLUSTER = """## Runs on a cluster

A run too big for one machine (more games, a larger budget) is split into shards. Shard K of N
(`linkloop-tool simulate --shard K/N`) plays every N-th game of the run, counted level by level and
game by game, each with the seed it has in the whole run, and writes its sums;
`linkloop-tool simulate merge` joins the N outputs into exactly the bytes of the run played in one go
(`scripts/test-slurm` checks that with `cmp`).

`scripts/balance --slurm` runs both bots that way as Slurm array jobs (`sbatch --array=1-N --wait`,
task K running shard K), then merges and rebuilds this page:

    scripts/balance --slurm --shards 64 --cpus-per-task 8 --games 1000 --budget 64 \\
        --partition batch --time 02:00:00 --runs /shared/linkloop-balance

On a real cluster:

- Build once (`cmake --preset release && cmake --build --preset release --target linkloop-tool`) in
  a checkout on a file system every node mounts, and run `scripts/balance` from there: each task
  runs that tool, and `--runs` (default `build/balance`) must be shared too, since the tasks write
  their shards there and the merge reads them on the submitting host.
- The nodes need the tool's libraries only (the C++ runtime); no display, no assets.
- A task uses `--cpus-per-task` threads (`SLURM_CPUS_PER_TASK`); give as many shards as the cluster
  has free task slots, and a `--time` that a shard of 1/N of the games fits in (a task's messages
  go to `RUNS/NAME.shards/task-K.log`).
- The cluster's own slurm.conf, munge key and accounts apply; nothing here configures them. The
  test's one-node cluster (`scripts/test-slurm`: private munged, slurmctld and slurmd on loopback
  ports, a temporary folder) is a model of what a job needs, not a setup for a real one.
- If a task fails, `sbatch --wait` reports it and the script stops before merging; rerun, or play
  the missing shard by hand with `linkloop-tool simulate ... --shard K/N` and merge.

"""


def read(path):
    rows = [json.loads(line) for line in open(path) if line.strip()]
    return {r["level"]: r for r in rows}


def save(fig, directory, name):
    os.makedirs(directory, exist_ok=True)
    # No dates or random ids in the files: the same runs give the same bytes.
    fig.savefig(os.path.join(directory, name), format="svg", metadata={"Date": None}, bbox_inches="tight")
    plt.close(fig)


def block_lines(ax):
    for first in range(26, 226, 25):
        ax.axvline(first - 0.5, color="#bbbbbb", linewidth=0.6, zorder=0)


def plot_win_rates(levels, greedy, look, directory):
    fig, ax = plt.subplots(figsize=(13, 4.2))
    lows = [100 * target(n)[0] if n not in FIXED else None for n in levels]
    highs = [100 * target(n)[1] if n not in FIXED else None for n in levels]
    for n, lo, hi in zip(levels, lows, highs):
        if lo is not None:
            ax.fill_between([n - 0.5, n + 0.5], lo, hi, color=BAND, linewidth=0, zorder=1)
    ax.plot(levels, [100 * greedy[n]["winRate"] for n in levels], color=GREEDY, linewidth=1.1, label="greedy", zorder=3)
    ax.plot(levels, [100 * look[n]["winRate"] for n in levels], color=LOOKAHEAD, linewidth=1.1, label="lookahead",
            zorder=3)
    fixed = [n for n in levels if n in FIXED]
    ax.scatter(fixed, [100 * greedy[n]["winRate"] for n in fixed], marker="s", s=14, color="black", zorder=4,
               label="fixed entry (greedy)")
    ax.axhline(20, color="#aa0000", linewidth=0.7, linestyle="--", zorder=2)
    block_lines(ax)
    ax.set_xlim(0.5, levels[-1] + 0.5)
    ax.set_ylim(0, 102)
    ax.set_xlabel("level (blocks of 25)")
    ax.set_ylabel("win rate (%)")
    ax.set_title("Win rate per level; green: the target band of the saw-tooth; dashed: the 20 % floor")
    ax.legend(loc="lower left", fontsize=8, ncol=3)
    save(fig, directory, "win-rate.svg")


def plot_moves_left(levels, greedy, look, directory):
    fig, ax = plt.subplots(figsize=(13, 3.6))
    ax.plot(levels, [greedy[n]["movesLeftMean"] for n in levels], color=GREEDY, linewidth=1.0, label="greedy")
    ax.plot(levels, [look[n]["movesLeftMean"] for n in levels], color=LOOKAHEAD, linewidth=1.0, label="lookahead")
    block_lines(ax)
    ax.set_xlim(0.5, levels[-1] + 0.5)
    ax.set_ylim(bottom=0)
    ax.set_xlabel("level")
    ax.set_ylabel("moves left when won (mean)")
    ax.set_title("Moves left at a win")
    ax.legend(loc="upper right", fontsize=8)
    save(fig, directory, "moves-left.svg")


def plot_gap(levels, greedy, look, directory, top):
    fig, ax = plt.subplots(figsize=(13, 3.6))
    gaps = [100 * (look[n]["winRate"] - greedy[n]["winRate"]) for n in levels]
    colours = [LOOKAHEAD if n in top else ("#aa0000" if g < 0 else "#999999") for n, g in zip(levels, gaps)]
    ax.bar(levels, gaps, width=0.8, color=colours)
    ax.axhline(0, color="black", linewidth=0.6)
    block_lines(ax)
    ax.set_xlim(0.5, levels[-1] + 0.5)
    ax.set_xlabel("level")
    ax.set_ylabel("lookahead - greedy (points)")
    ax.set_title("Where planning pays: the gap in win rate (orange: the largest; red: lookahead behind)")
    save(fig, directory, "skill-gap.svg")


def plot_scatter(levels, greedy, look, directory, marked):
    fig, ax = plt.subplots(figsize=(5.2, 5.2))
    xs = [100 * greedy[n]["winRate"] for n in levels]
    ys = [100 * look[n]["winRate"] for n in levels]
    ax.scatter(xs, ys, s=9, color="#555555")
    ax.plot([0, 100], [0, 100], color="#aaaaaa", linewidth=0.8)
    for k, n in enumerate(sorted(marked, key=lambda m: (greedy[m]["winRate"], m))):
        # Labels alternate above and below their points from left to right, so that close
        # neighbours stay readable.
        ax.annotate(str(n), (100 * greedy[n]["winRate"], 100 * look[n]["winRate"]), fontsize=7, color="#aa0000",
                    xytext=(4, 4 if k % 2 else -9), textcoords="offset points")
        ax.scatter([100 * greedy[n]["winRate"]], [100 * look[n]["winRate"]], s=14, color="#aa0000")
    ax.set_xlim(0, 102)
    ax.set_ylim(0, 102)
    ax.set_xlabel("greedy win rate (%)")
    ax.set_ylabel("lookahead win rate (%)")
    ax.set_title("One bot against the other (red: outliers)")
    save(fig, directory, "greedy-vs-lookahead.svg")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--greedy", required=True)
    parser.add_argument("--lookahead", required=True)
    parser.add_argument("--command", required=True)
    parser.add_argument("--budget", type=int, required=True)
    parser.add_argument("--times", help="folder with greedy.time and lookahead.time (seconds)")
    parser.add_argument("--svg-dir", required=True)
    args = parser.parse_args()

    greedy = read(args.greedy)
    look = read(args.lookahead)
    levels = sorted(greedy)
    if sorted(look) != levels:
        sys.exit("balance_report: the two runs hold different levels")
    games = greedy[levels[0]]["games"]
    svg = args.svg_dir
    rel = os.path.relpath(svg, "docs")

    gap = {n: look[n]["winRate"] - greedy[n]["winRate"] for n in levels}
    top = sorted(levels, key=lambda n: (-gap[n], n))[:15]
    behind = [n for n in levels if gap[n] < 0]
    outside = []
    for n in levels:
        if n in FIXED:
            continue
        lo, hi = target(n)
        if not lo <= greedy[n]["winRate"] <= hi:
            outside.append(n)
    hardest_swept = [n for n in levels if n % 25 == 0 and look[n]["winRate"] >= 1.0]
    picked = two_view(greedy, look)
    replayed = replayed_levels(os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "replays-corpus"))
    below = [n for n in levels if greedy[n]["winRate"] < 0.2]

    plot_win_rates(levels, greedy, look, svg)
    plot_moves_left(levels, greedy, look, svg)
    plot_gap(levels, greedy, look, svg, set(top[:10]))
    plot_scatter(levels, greedy, look, svg, sorted(set(behind) | set(top[:5])))

    out = sys.stdout
    out.write("# Level balance\n\n")
    out.write("How two players fare on every level of the catalogue, %d games a level for each, the same games\n"
              "(the same seeds) for both, produced by one command:\n\n    %s\n\n" % (games, args.command))
    out.write("- **greedy** plays the obvious move (one move ahead, three play-outs); **lookahead** plans (a search\n"
              "  over the best taps with %d play-outs a move, each five moves deep). Both are described in\n"
              "  docs/bot.md; neither uses the hint tools or takes the add-moves offer.\n" % args.budget)
    if args.times:
        times = {}
        for name in ("greedy", "lookahead"):
            path = os.path.join(args.times, name + ".time")
            if os.path.exists(path):
                times[name] = int(open(path).read().split()[0])
        if times:
            out.write("- Time of the runs on the machine that made this page: %s.\n" % ", ".join(
                "%s %d s" % (k, v) for k, v in sorted(times.items())))
    out.write("- The band is the tuning target of the greedy bot (`tools/level-design/balance.py`): levels 1 to 10\n"
              "  at 90 % or more, the rest on a saw-tooth within each block of 25 (effort climbs over five levels\n"
              "  and drops back, the block ends on its hardest level), never below 20 %; fixed entries are not\n"
              "  tuned. A retune reads both bots: it changes the levels that both put outside the band, and the\n"
              "  hardest steps that the lookahead bot nearly always wins (docs/levels.md).\n\n")

    out.write("## Win rate per level\n\n![win rate per level for both bots against the target band](%s/win-rate.svg)\n\n"
              % rel)
    out.write("Per block, the mean win rate of each bot and the mean gap:\n\n")
    out.write("| levels | greedy | lookahead | gap (points) | lookahead behind on |\n| --- | --- | --- | --- | --- |\n")
    for first in range(1, levels[-1] + 1, 25):
        block = [n for n in levels if first <= n < first + 25]
        if not block:
            continue
        g = sum(greedy[n]["winRate"] for n in block) / len(block)
        lk = sum(look[n]["winRate"] for n in block) / len(block)
        worse = [str(n) for n in block if gap[n] < 0]
        out.write("| %d-%d | %.1f %% | %.1f %% | %+.1f | %s |\n" % (first, block[-1], 100 * g, 100 * lk, 100 * (lk - g),
                                                                   ", ".join(worse) if worse else "none"))
    out.write("\n## Moves left when won\n\n![mean moves left at a win, both bots](%s/moves-left.svg)\n\n" % rel)
    out.write("## Where the bots disagree most\n\n![lookahead minus greedy win rate per level](%s/skill-gap.svg)\n\n"
              "The levels where planning pays most (the skill levels):\n\n" % rel)
    out.write("| level | greedy | lookahead | gap (points) |\n| --- | --- | --- | --- |\n")
    for n in top:
        out.write("| %d | %.0f %% | %.0f %% | %+.0f |\n" % (n, 100 * greedy[n]["winRate"], 100 * look[n]["winRate"],
                                                          100 * gap[n]))
    out.write("\n## Outliers\n\n![lookahead against greedy per level](%s/greedy-vs-lookahead.svg)\n\n" % rel)
    out.write("- Levels where the lookahead bot wins less often than the greedy bot: %s.\n" % (
        ", ".join("%d (%+.0f)" % (n, 100 * gap[n]) for n in behind) if behind else "none"))
    out.write("- Hardest level of a block (every 25th) that the lookahead bot always wins: %s.\n" % (
        ", ".join(map(str, hardest_swept)) if hardest_swept else "none"))
    out.write("- Greedy win rate outside the band (non-fixed levels): %d: %s.\n" % (len(outside), ", ".join(
        map(str, outside)) if outside else "none"))
    out.write("- Greedy win rate below 20 %%: %s.\n" % (", ".join(map(str, below)) if below else "none"))
    out.write("- Levels both bots put outside the band (`two_view` in `tools/level-design/balance.py`; a retune\n"
              "  starts from these):%s\n" % ("" if picked else " none."))
    for n, why in picked.items():
        out.write("  - %d, %s%s\n" % (n, why, "; a recorded replay plays it, so it stays as it is" if n in replayed
                                       else ""))
    out.write("\n")

    out.write(CLUSTER)
    out.write("## Every level\n\n")
    out.write("| level | greedy | lookahead | moves left (greedy) | moves left (lookahead) | moves used (greedy) "
              "| target band |\n| --- | --- | --- | --- | --- | --- | --- |\n")
    for n in levels:
        lo, hi = target(n)
        band = "fixed entry" if n in FIXED else "%.0f-%.0f %%" % (100 * lo, 100 * hi)
        out.write("| %d | %.0f %% | %.0f %% | %.1f | %.1f | %.1f | %s |\n" % (
            n, 100 * greedy[n]["winRate"], 100 * look[n]["winRate"], greedy[n]["movesLeftMean"],
            look[n]["movesLeftMean"], greedy[n]["movesUsedMean"], band))


if __name__ == "__main__":
    main()
