#!/usr/bin/env python3
"""Drafts src/board/levels.json: the first pass of the catalogue's layouts.

This is a designer's drafting aid, not part of the build. It was run once to lay out the levels
that are not fixed entries; since then src/board/levels.json is the source of truth and is tuned by
hand (or by the balance pass). Running it again overwrites that tuning, so write to another file:

    python3 tools/level-design/draft_levels.py > /tmp/levels.json

How a level is drafted:
  * which obstacles each level carries is written out below, block by block (PLAN), so that every
    block gets its intended mix and each new obstacle is first met alone;
  * the grid sizes are spread over the catalogue, small boards early, 8 x 9 mostly late;
  * every obstacle kind has a handful of named layouts (box walls, egg rows, grass fields, letter
    boxes in corners, ...); a level picks one per obstacle, turning through them for variety;
  * moves and goal counts follow an effort curve: within each block effort climbs over five levels
    and drops again (a saw-tooth), and every block ends on a peak.
"""

import json
import random
import sys

FIVE = [0, 1, 2, 3, 4]

# The fixed entries, exactly as the game was designed around them.
FIXED = {
    1: dict(moves=22, cols=6, rows=6, colours=[4, 2, 1, 0], goals=[[5, 35]],
            note="first level: a small board, collect any 35 links"),
    2: dict(moves=23, cols=6, rows=7, colours=[4, 2, 0, 3], goals=[[4, 5], [2, 7], [0, 7], [3, 5]],
            note="first colour goals"),
    4: dict(moves=30, cols=7, rows=9, colours=[4, 2, 1, 0], goals=[[2, 15], [0, 19], [5, 70]],
            note="shaped: a triangle pointing left"),
    16: dict(moves=15, cols=6, rows=7, colours=FIVE, goals=[[1, 7], [0, 9], [11, 5]],
             letterBoxes=[2, 3], note="letter boxes meet the player: two in the bottom row"),
    19: dict(moves=21, cols=7, rows=9, colours=FIVE, goals=[[4, 15], [2, 13], [1, 11], [0, 13], [7, 13]],
             boxes={"5": list(range(0, 10)) + [11, 12, 13]},
             note="first boxes: a two-row wall of any-colour boxes with a gate"),
    20: dict(moves=25, cols=8, rows=6, colours=FIVE, goals=[[4, 11], [2, 13], [1, 13], [0, 11], [12, 2]],
             eggs=[8, 15], note="first eggs: one at each edge of the second row"),
    25: dict(moves=19, cols=8, rows=9, colours=FIVE, goals=[[5, 83], [6, 8]], balloons=list(range(0, 8)),
             note="first balloons: the whole bottom row"),
    26: dict(moves=28, cols=7, rows=8, colours=FIVE, goals=[[4, 20], [1, 15], [0, 13], [3, 18], [10, 7]],
             jugs=list(range(28, 35)), note="first jugs: a row across the middle"),
    33: dict(moves=18, cols=6, rows=9, colours=FIVE, goals=[[4, 8], [2, 13], [3, 8], [9, 12]],
             grass=list(range(0, 12)), note="first grass: the two bottom rows"),
    34: dict(moves=22, cols=8, rows=8, colours=FIVE, goals=[[4, 8], [2, 8], [1, 8], [7, 10]],
             boxes={"0": [29, 31], "1": [28, 30], "2": [36, 27], "3": [33, 35], "4": [32, 34]},
             note="every box colour: a block of pairs in the middle"),
    100: dict(moves=31, cols=7, rows=9, colours=FIVE, goals=[[2, 25], [12, 7], [7, 14], [9, 7]],
              boxes={"1": list(range(35, 42)), "3": list(range(21, 28))}, eggs=list(range(28, 35)),
              grass=list(range(28, 35)), note="an egg row on grass between two box walls"),
    225: dict(moves=38, cols=7, rows=7, colours=FIVE, goals=[[1, 25], [0, 25], [7, 12], [9, 14], [11, 14]],
              boxes={"3": [42, 43, 44, 46, 47, 48], "4": [0, 1, 2, 4, 5, 6]}, letterBoxes=[3, 45],
              grass=list(range(7, 42, 2)), note="the finale: box walls top and bottom, letter boxes in them, "
                                                "a checker of grass"),
}

SHAPED = {4: (7, 9, 43), 8: (7, 9, 51), 11: (8, 8, 40), 13: (7, 9, 39), 15: (7, 9, 39)}

# Obstacles per level: B boxes, E eggs, A balloons, J jugs, G grass, P letter boxes, - none.
PLAN = {
    1: "- - - - - - - - - - - - - - - P P - B E B P B BE A",
    26: "J P B A E B J G B PA - BE JP G AB - PE BJ GA B - P - - B",
    51: "B P BG J BP A - EB P BJ G BP A B JP BG - EB P BJ AB GP B - B",
    76: "G BE J GP B EG A BJ GP EB BG JP EB G BA JG EP BG BP EG JP BG EB GB BEG",
    101: "BG BP BG JG BE AG BG BP JB BG EG BA BG PJ BG BP EG BJ AG BP BG JG BE APG BG",
    126: "BG EG BGJ BEG BG EGA BG BEG JGE BG BEG BG EG BGP BE JGB BG BEG AB BG EG BJG BE BG BEG",
    151: "BG BE BG EG BEG BG BE BGA EG BEG BG BE BJ EG BG BEG BG BEG BGA EB BG BJG BEG BG BEG",
    176: "BG BP BEG BG BP BG BE BGP BAG BG BP BEG BG BJP BG EGP BG BPG BEG BGA BP BJG BEGP BG BEGP",
    201: "BG BGP BEG B BGP GE BGP BEG BG BGP BAG BEGP BG BGP BEG BG BGP BEGA BGP BG BEGP BG BEGP BGP BGP",
}

# Levels of each block dealing only four colours.
FOUR_COLOURS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 67, 89, 104, 109, 116, 122, 130, 134, 138, 141, 144, 146, 149,
                163, 170, 179, 185, 188, 192, 196, 199, 190, 206}

PROFILE = {  # first level: (moves lo, hi, goals lo, hi)
    1: (14, 30, 1, 5), 26: (15, 35, 2, 5), 51: (20, 40, 3, 5), 76: (22, 40, 3, 5), 101: (25, 41, 2, 5),
    126: (23, 40, 4, 5), 151: (20, 40, 3, 5), 176: (25, 45, 3, 5), 201: (25, 50, 4, 5),
}

GRID_COUNTS = {(6, 6): 1, (6, 7): 3, (6, 8): 17, (6, 9): 4, (7, 6): 3, (7, 7): 20, (7, 8): 10, (7, 9): 29,
               (8, 6): 16, (8, 7): 15, (8, 8): 33, (8, 9): 74}
# Where each size is spread over the catalogue (first, last level) and a bias (<1 leans late).
GRID_SPREAD = {(6, 7): (3, 3, 1), (6, 8): (5, 140, 1), (6, 9): (45, 175, 1), (7, 6): (6, 95, 1),
               (7, 7): (9, 215, 1), (7, 8): (12, 180, 1), (7, 9): (14, 222, 1), (8, 6): (7, 205, 1),
               (8, 7): (10, 195, 1), (8, 8): (17, 224, 1), (8, 9): (21, 224, 0.85)}


def plan_of(level):
    first = ((level - 1) // 25) * 25 + 1
    return PLAN[first].split()[level - first]


def assign_grids():
    grids = {}
    used = {}
    for level, entry in FIXED.items():
        grids[level] = (entry["cols"], entry["rows"])
    for level, (cols, rows, _) in SHAPED.items():
        grids[level] = (cols, rows)
    for level, grid in grids.items():
        used[grid] = used.get(grid, 0) + 1
    instances = []
    for grid, count in GRID_COUNTS.items():
        left = count - used.get(grid, 0)
        if left <= 0:
            continue
        first, last, bias = GRID_SPREAD[grid]
        for i in range(left):
            x = (i + 0.5) / left
            instances.append((first + (last - first) * (x ** bias), grid))
    instances.sort()
    free = [level for level in range(1, 226) if level not in grids]
    assert len(free) == len(instances), (len(free), len(instances))
    for level, (_, grid) in zip(free, instances):
        grids[level] = grid
    return grids


class Board:
    """Slot bookkeeping for one drafted level (no holes: shaped levels carry no obstacles)."""

    def __init__(self, cols, rows):
        self.cols, self.rows = cols, rows
        self.taken = {}

    def idx(self, c, r):
        return c + r * self.cols

    def inside(self, c, r):
        return 0 <= c < self.cols and 0 <= r < self.rows

    def put(self, cells, kind, limit=None):
        placed = []
        for c, r in cells:
            if not self.inside(c, r) or (c, r) in self.taken:
                continue
            if kind in ("box", "letter") and self.fixed_run(c, r) >= 3:
                continue  # cells fall over a short stack of fixed cells only
            self.taken[(c, r)] = kind
            placed.append((c, r))
            if limit is not None and len(placed) >= limit:
                break
        return placed

    def symmetric(self, placed, wanted):
        """Drops cells whose mirror image (left to right) the layout wanted but could not place, so a
        layout cut short by its budget or by other obstacles stays balanced."""
        wanted, have = set(wanted), set(placed)
        keep = []
        for c, r in placed:
            mirror = (self.cols - 1 - c, r)
            if mirror in wanted and mirror not in have:
                del self.taken[(c, r)]
            else:
                keep.append((c, r))
        return keep

    def fixed_run(self, c, r):
        """Length of the run of fixed cells (boxes, letter boxes) that (c, r) would join."""
        run = 0
        for step in (-1, 1):
            rr = r + step
            while self.inside(c, rr) and self.taken.get((c, rr)) in ("box", "letter"):
                run += 1
                rr += step
        return run


# ---- layouts. Each takes the board and a random source and returns (cells, description). ----

def mid_c(b):
    return (b.cols - 1) / 2


def box_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("a wall across the bottom with a gate",
         [(c, 0) for c in range(C) if c != m] + [(c, 1) for c in range(1, C - 1) if c != m]),
        ("a wall across the middle with two gates",
         [(c, R // 2) for c in range(C) if c not in (1, C - 2)]),
        ("a band along the top", [(c, R - 1) for c in range(C)] + [(0, R - 2), (C - 1, R - 2)]),
        ("two pillars rising from the floor",
         [(c, r) for c in (1, C - 2) for r in range(3)]),
        ("a block in the centre",
         [(c, r) for c in range(m - 2, m + 2) for r in (R // 2 - 1, R // 2)]),
        ("a square in each corner",
         [(c, r) for c in (0, 1, C - 2, C - 1) for r in (0, 1, R - 2, R - 1)]),
        ("a cup: floor and low sides",
         [(c, 0) for c in range(C)] + [(0, 1), (C - 1, 1), (0, 2), (C - 1, 2)]),
        ("a V of boxes opening upwards",
         [(i, R - 2 - i) for i in range(min(m, R - 2))] + [(C - 1 - i, R - 2 - i) for i in range(min(m, R - 2))]),
        ("a checker band over two rows",
         [(c, r) for r in (2, 3) for c in range(C) if (c + r) % 2 == 0]),
        ("a plus in the middle",
         [(c, R // 2) for c in range(m - 2, m + 3)] + [(m, R // 2 - 1), (m, R // 2 + 1)]),
        ("two walls, low and high",
         [(c, 1) for c in range(1, C - 1)] + [(c, R - 2) for c in range(1, C - 1)]),
        ("a ring around the centre",
         [(c, r) for c in range(m - 2, m + 2) for r in range(R // 2 - 2, R // 2 + 2)
          if c in (m - 2, m + 1) or r in (R // 2 - 2, R // 2 + 1)]),
        ("steps climbing to the right", [(c, min(c, R - 1) // 1) for c in range(C)]
         + [(c + 1, min(c, R - 1)) for c in range(C - 1)]),
        ("columns of three at the sides and centre",
         [(c, r) for c in (0, m, C - 1) for r in range(R - 3, R)]),
    ]


def egg_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("a row of eggs in the middle", [(c, R // 2) for c in range(1, C - 1)]),
        ("eggs in pairs at the edges", [(0, 2), (0, 3), (C - 1, 2), (C - 1, 3), (0, R - 3), (C - 1, R - 3)]),
        ("a diagonal of eggs", [(i, i + 1) for i in range(min(C, R - 1))]),
        ("a nest in the centre", [(m - 1, R // 2), (m, R // 2), (m - 1, R // 2 - 1), (m, R // 2 - 1)]),
        ("eggs along the top row", [(c, R - 1) for c in range(C) if min(c, C - 1 - c) % 2 == 0]),
        ("eggs in a diamond", [(m, R // 2 + 2), (m - 2, R // 2), (m + 1, R // 2), (m, R // 2 - 2),
                               (m - 1, R // 2 + 1), (m - 1, R // 2 - 1)]),
    ]


def balloon_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("balloons floating along the top", [(c, R - 1) for c in range(C)]),
        ("a bunch of balloons at the top centre",
         [(m - 1, R - 1), (m, R - 1), (m - 2, R - 2), (m - 1, R - 2), (m, R - 2), (m + 1, R - 2), (m - 1, R - 3),
          (m, R - 3)]),
        ("two strings of balloons at the sides", [(c, r) for c in (0, C - 1) for r in range(R - 4, R)]),
        ("balloons scattered in a checker", [(c, r) for r in (R - 2, R - 4) for c in range(C) if (c + r) % 3 == 0]),
    ]


def jug_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("a shelf of jugs in the middle", [(c, R // 2 + 1) for c in range(1, C - 1)]),
        ("jugs in two columns", [(c, r) for c in (2, C - 3) for r in range(2, 5)]),
        ("a jug in every corner", [(0, 0), (C - 1, 0), (0, R - 1), (C - 1, R - 1), (1, 0), (C - 2, 0)]),
        ("a V of jugs", [(m - 1 - i, R - 2 - i) for i in range(3)] + [(m + i, R - 2 - i) for i in range(3)]),
    ]


def letter_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("letter boxes in the bottom corners", [(0, 0), (C - 1, 0)]),
        ("letter boxes in all four corners", [(0, 0), (C - 1, 0), (0, R - 1), (C - 1, R - 1)]),
        ("letter boxes in the top corners", [(0, R - 1), (C - 1, R - 1)]),
        ("letter boxes mid-way up each side", [(0, R // 2), (C - 1, R // 2)]),
        ("a pair of letter boxes in the centre", [(m - 1, R // 2), (m, R // 2)]),
        ("letter boxes at the foot of the board", [(1, 0), (C - 2, 0), (m - 1, 0), (C - 1 - (m - 1), 0)]),
    ]


def grass_layouts(b, rnd):
    C, R = b.cols, b.rows
    m = C // 2
    return [
        ("a field of grass over the bottom rows", [(c, r) for r in range(2) for c in range(C)]),
        ("a lawn in the centre", [(c, r) for c in range(m - 2, m + 2) for r in range(R // 2 - 2, R // 2 + 2)]),
        ("a checker of grass", [(c, r) for r in range(1, R - 1) for c in range(C) if (c + r) % 2 == 1]),
        ("a grass border", [(c, r) for c in range(C) for r in range(R) if c in (0, C - 1) or r in (0, R - 1)]),
        ("grass stripes down the board", [(c, r) for c in range(1, C, 3) for r in range(R)]),
        ("grass over the upper half", [(c, r) for r in range(R // 2 + 1, R) for c in range(C)]),
        ("a diagonal band of grass", [(c, r) for c in range(C) for r in range(R) if abs(r - c - 1) <= 1]),
        ("grass under and around the obstacles", None),
    ]


USES = {}


def place(board, layouts, level, salt, kind, limit, least=3):
    """Places a kind's next layout; when the board is too crowded for it, tries the following ones."""
    first = pick(layouts, level, salt)
    start = layouts.index(first)
    for i in range(len(layouts)):
        desc, cells = layouts[(start + i) % len(layouts)]
        trial = dict(board.taken)
        placed = board.put(cells, kind, limit)
        placed = board.symmetric(placed, cells)
        if len(placed) >= least:
            return desc, placed
        board.taken = trial
    raise RuntimeError("level %d: no room for %s" % (level, kind))


def pick(layouts, level, salt):
    """Turns through a kind's layouts in a stride that visits all of them before repeating."""
    n = len(layouts)
    k = USES.get(salt, 0)
    USES[salt] = k + 1
    stride = next(s for s in (5, 3, 7, 1) if n % s != 0)
    return layouts[(salt + k * stride) % n]


def effort(level):
    """0 = gentle, 1 = hard. A saw-tooth of five within each block, rising slowly from block to block."""
    p = (level - 1) % 25
    block = (level - 1) // 25
    t = 0.12 + 0.17 * (p % 5) + 0.015 * block
    if p == 24:
        t += 0.1
    if level <= 10:
        t *= 0.5
    return min(t, 1.0)


INTRO = {21: "boxes[0]", 23: "boxes[1]", 28: "boxes[2]", 31: "boxes[3]"}


def b_cols_half(cells):
    xs = [c for c, _ in cells]
    return (min(xs) + max(xs) + 1) / 2


def box_colours(level, colours, cells, rnd):
    """Gives each box a box colour: any-colour boxes early, then the chain colours as they arrive."""
    if level < 21:
        return {5: cells}
    if level < 34:
        allowed = {21: [0], 22: [0, 5], 23: [1, 0], 24: [0, 1, 5]}.get(level)
        if allowed is None:
            allowed = [c for c in (0, 1, 2, 3) if level >= (21, 23, 28, 31)[c]] + [5]
            if level == 28:
                allowed = [2, 0]
            if level == 31:
                allowed = [3, 1]
    else:
        allowed = [c for c in colours if c <= 4] + [5]
    style = (level * 5) % 4
    result = {}
    rows = sorted({r for _, r in cells})
    for i, (c, r) in enumerate(cells):
        if style == 0:
            colour = allowed[rows.index(r) % len(allowed)]  # a colour per row
        elif style == 1:
            colour = allowed[0] if c < b_cols_half(cells) else allowed[-1 if len(allowed) < 3 else 1]  # halves
        elif style == 2:
            colour = allowed[(i // 2) % len(allowed)]  # pairs
        else:
            colour = allowed[0]  # one colour throughout
        result.setdefault(colour, []).append((c, r))
    return result


def draft(level, grid, rnd):
    cols, rows = grid
    plan = plan_of(level)
    t = effort(level)
    lo, hi, glo, ghi = PROFILE[((level - 1) // 25) * 25 + 1]
    if level in FOUR_COLOURS:
        colours = FIVE[:]
        rnd.shuffle(colours)
        colours = colours[:4]
    else:
        colours = FIVE[:]
        rnd.shuffle(colours) if level % 3 == 0 else None
    b = Board(cols, rows)
    entry = dict(cols=cols, rows=rows)
    notes = []
    lists = {}
    if "P" in plan:
        desc, placed = place(b, letter_layouts(b, rnd), level, 1, "letter", None, 2)
        lists["letterBoxes"] = placed
        notes.append(desc)
    if "B" in plan:
        budget = int(cols * rows * (0.18 + 0.12 * t))
        desc, placed = place(b, box_layouts(b, rnd), level, 2, "box", budget, 4)
        lists["boxes"] = placed
        notes.append(desc)
    if "E" in plan:
        desc, placed = place(b, egg_layouts(b, rnd), level, 3, "egg", 2 + int(5 * t) + (level > 120), 2)
        lists["eggs"] = placed
        notes.append(desc)
    if "J" in plan:
        desc, placed = place(b, jug_layouts(b, rnd), level, 4, "jug", 4 + int(4 * t), 3)
        lists["jugs"] = placed
        notes.append(desc)
    if "A" in plan:
        desc, placed = place(b, balloon_layouts(b, rnd), level, 5, "balloon", 4 + int(5 * t), 3)
        lists["balloons"] = placed
        notes.append(desc)
    if "G" in plan:
        desc, cells = pick(grass_layouts(b, rnd), level, 6)
        if cells is None:
            around = set()
            for (c, r) in b.taken:
                for dc, dr in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                    if b.inside(c + dc, r + dr):
                        around.add((c + dc, r + dr))
            cells = sorted(around, key=lambda p: (p[1], p[0]))
            if len(cells) < 6:
                desc, cells = grass_layouts(b, rnd)[1]
        cells = [p for p in cells if b.inside(*p)]
        cap = int(cols * rows * (0.3 + 0.15 * t))
        if len(cells) > cap:  # keep the part of a large field nearest the middle, where paths run
            centre = ((cols - 1) / 2, (rows - 1) / 2)
            cells = sorted(cells, key=lambda p: ((p[0] - centre[0]) ** 2 + (p[1] - centre[1]) ** 2, p[1], p[0]))[:cap]
        lists["grass"] = cells
        notes.append(desc)

    # Moves: more for more to do and for bigger boards, within the block's range.
    kinds = len([k for k in "BEAJGP" if k in plan])
    size = (cols * rows - 36) / 36
    m = lo + (hi - lo) * (0.2 + 0.18 * kinds / 2 + 0.25 * size + 0.15 * rnd.random() + 0.1 * t)
    moves = max(lo, min(hi, round(m)))

    # Goals: one per obstacle kind, then colour goals (or an any-cell goal) up to the level's count.
    goals = []
    supply = lambda key: len(lists.get(key, []))
    if "B" in plan:
        goals.append([7, max(2, supply("boxes") - (1 if t < 0.3 and supply("boxes") > 6 else 0))])
    if "E" in plan:
        goals.append([12, max(2, supply("eggs"))])
    if "A" in plan:
        goals.append([6, max(2, supply("balloons"))])
    if "J" in plan:
        goals.append([10, max(2, supply("jugs"))])
    if "G" in plan:
        g = supply("grass")
        goals.append([9, max(2, g - round(g * 0.3 * (1 - t)))])
    if "P" in plan:
        n = supply("letterBoxes")
        # Corner letter boxes have few neighbours; more boxes help, but not in proportion.
        goals.append([11, max(2, round(min(0.55, (0.12 + 0.1 * t) * min(n, 4) ** 0.7) * moves))])
    want = glo + round((ghi - glo) * (0.3 + 0.6 * t + 0.2 * rnd.random() - 0.1))
    want = max(want, len(goals) + (1 if len(goals) < 2 and level > 1 else 0), glo)
    want = min(want, ghi)
    rate = (0.28 + 0.32 * t) * (1.15 if len(colours) == 4 else 1.0) * (1 - 0.07 * len(goals))
    pool = colours[:]
    rnd.shuffle(pool)
    extra = want - len(goals)
    colour_goals = []
    use_any = extra >= 1 and (extra == 1 and rnd.random() < 0.35 or not goals and rnd.random() < 0.5)
    if use_any:
        slots = cols * rows
        colour_goals.append([5, min(100, round(moves * (1.5 + 1.3 * t) * (0.8 + 0.4 * slots / 72)))])
        extra -= 1
    for colour in pool[:extra]:
        colour_goals.append([colour, max(4, round(moves * rate * rnd.uniform(0.8, 1.15)))])
    goals = colour_goals + goals

    entry.update(moves=moves, colours=colours, goals=goals)
    if "boxes" in lists:
        by_colour = box_colours(level, colours, lists["boxes"], rnd)
        entry["boxes"] = {str(k): sorted(b.idx(*p) for p in v) for k, v in sorted(by_colour.items())}
    for key in ("eggs", "balloons", "jugs", "letterBoxes", "grass"):
        if key in lists:
            entry[key] = sorted(b.idx(*p) for p in lists[key])
    entry["note"] = "; ".join(notes) if notes else "chains only"
    return entry


def draft_shaped(level, rnd):
    cols, rows, slots = SHAPED[level]
    t = effort(level)
    colours = FIVE[:] if level not in FOUR_COLOURS else rnd.sample(FIVE, 4)
    moves = round(18 + 8 * t + rnd.random() * 3)
    pool = colours[:]
    rnd.shuffle(pool)
    goals = [[c, round(moves * (0.3 + 0.25 * t))] for c in pool[:2]]
    goals.append([5, min(100, round(moves * (1.6 + 1.2 * t)))])
    names = {8: "rounded corners", 11: "a diamond", 13: "a band from bottom left to top right", 15: "a diamond"}
    return dict(cols=cols, rows=rows, moves=moves, colours=colours, goals=goals, note="shaped: " + names[level])


def set_moves(entry, moves):
    """Changes a level's moves and scales the goals that are paid for with moves (colours, any
    cell, letters) to match; obstacle goals stay what the board holds."""
    scale = moves / entry["moves"]
    entry["moves"] = moves
    for goal in entry["goals"]:
        if goal[0] <= 5 or goal[0] == 11:
            goal[1] = max(2, min(100, round(goal[1] * scale)))


def fix_block_ranges(levels):
    """Each block reaches both ends of its moves and goals ranges at least once."""
    for first, (lo, hi, glo, ghi) in PROFILE.items():
        block = [levels[l] for l in range(first, first + 25)]
        free = [levels[l] for l in range(first, first + 25) if l not in FIXED and l not in SHAPED]
        if min(e["moves"] for e in block) > lo:
            set_moves(min(free, key=lambda e: e["moves"]), lo)
        if max(e["moves"] for e in block) < hi:
            set_moves(max(free, key=lambda e: (len(e["goals"]), e["moves"])), hi)
        if max(len(e["goals"]) for e in block) < ghi:
            candidates = [e for e in free if len(e["goals"]) < ghi]
            e = max(candidates, key=lambda e: e["moves"])
            missing = [c for c in e["colours"] if c not in [g[0] for g in e["goals"]]]
            e["goals"].insert(0, [missing[0], max(4, round(e["moves"] * 0.3))])
        if min(len(e["goals"]) for e in block) > glo:
            candidates = [e for e in free if sum(1 for g in e["goals"] if g[0] <= 5) >= len(e["goals"]) - glo]
            e = min(candidates, key=lambda e: len(e["goals"]))
            while len(e["goals"]) > glo:
                colour = next(g for g in e["goals"] if g[0] <= 5)
                e["goals"].remove(colour)


def main():
    rnd = random.Random(20261223)
    grids = assign_grids()
    levels = {}
    for level in range(1, 226):
        if level in FIXED:
            levels[level] = dict(FIXED[level])
        elif level in SHAPED:
            levels[level] = draft_shaped(level, rnd)
        else:
            levels[level] = draft(level, grids[level], rnd)
    # Level 135: a wall whose middle six boxes are listed as colour 4 and as any colour; the colour-4
    # listing wins on the board, so the level reads as any-colour boxes that are really colour 4.
    l135 = levels[135]
    cols = l135["cols"]
    wall = [c + 3 * cols for c in range(cols)] + [c + 4 * cols for c in range(1, cols - 1)]
    l135["boxes"] = {"4": wall[1:7], "5": sorted(wall)}
    if 4 not in l135["colours"]:
        l135["colours"][0] = 4
    l135["grass"] = sorted(set(range(0, 2 * cols)) | set(range(5 * cols, 6 * cols)))
    l135["goals"] = [g for g in l135["goals"] if g[0] not in (7, 9)] + [[7, len(wall)], [9, len(l135["grass"]) - 2]]
    l135["note"] = ("a box wall across the middle whose six central boxes are listed both as colour 4 and as "
                    "any colour (colour 4 wins); grass rows below and above")
    fix_block_ranges(levels)
    order = ["level", "moves", "cols", "rows", "colours", "goals", "boxes", "eggs", "balloons", "jugs",
             "letterBoxes", "grass", "note"]
    out = ["["]
    for level in range(1, 226):
        e = dict(levels[level], level=level)
        obj = {k: e[k] for k in order if k in e}
        out.append(json.dumps(obj, separators=(", ", ": ")) + ("," if level < 225 else ""))
    out.append("]")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
