"""The level-design scripts' choices: which levels the two-bot view asks to retune, which levels the
recorded replays hold, and how much grass a goal may ask for."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "level-design"))
import balance  # noqa: E402


def runs(greedy_rates, look_rates):
    """Two runs over levels 51-75 (one block, no fixed entry): every level at its band's centre for
    the greedy bot and at 80 % for the lookahead bot, except the rates given."""
    greedy, look = {}, {}
    for n in range(51, 76):
        lo, hi = balance.target(n)
        greedy[n] = {"level": n, "winRate": greedy_rates.get(n, (lo + hi) / 2)}
        look[n] = {"level": n, "winRate": look_rates.get(n, 0.8)}
    return greedy, look


class TwoViewTest(unittest.TestCase):
    def test_picks(self):
        # Level 57's band is 62-82 %; 60 and 75 are hardest steps (27-44 % and 27-40 %).
        cases = [
            ("too easy for both", {57: 0.90}, {57: 0.95}, {57: "too easy"}),
            ("too easy for greedy only: a skill level, left", {57: 0.90}, {57: 0.70}, {}),
            ("over the band within the noise", {57: 0.84}, {57: 0.95}, {}),
            ("too hard for both", {57: 0.50}, {57: 0.60}, {57: "too hard"}),
            ("too hard for greedy, easy for the planner: left", {57: 0.50}, {57: 0.95}, {}),
            ("a hardest step the planner nearly always wins", {}, {60: 0.96}, {60: "hardest step"}),
            ("a hardest step the planner often loses", {}, {75: 0.94}, {}),
            ("not a hardest step", {}, {58: 0.99}, {}),
        ]
        for name, g, lk, expected in cases:
            with self.subTest(name):
                picked = balance.two_view(*runs(g, lk))
                self.assertEqual(sorted(picked), sorted(expected))
                for n, start in expected.items():
                    self.assertTrue(picked[n].startswith(start), picked[n])

    def test_kept_and_fixed_levels_are_never_picked(self):
        greedy, look = runs({57: 0.99}, {57: 0.99})
        greedy[100] = {"level": 100, "winRate": 1.0}
        look[100] = {"level": 100, "winRate": 1.0}
        self.assertEqual(balance.two_view(greedy, look, keep={57}), {})


class ReplayedLevelsTest(unittest.TestCase):
    def test_names_give_the_levels_played_and_borrowed(self):
        with tempfile.TemporaryDirectory() as folder:
            for name in ("README.md", "level-014-lost-hammer-more-moves-2.json", "level-230-borrows-184-won.json",
                         "level-003-won.json"):
                open(os.path.join(folder, name), "w").close()
            self.assertEqual(balance.replayed_levels(folder), {3, 14, 184, 230})

    def test_the_corpus_holds_its_borrowed_entries(self):
        corpus = os.path.join(os.path.dirname(__file__), "..", "fixtures", "replays-corpus")
        held = balance.replayed_levels(corpus)
        for name in os.listdir(corpus):
            if "-borrows-" in name:
                self.assertIn(int(name.split("-borrows-")[1].split("-")[0]), held)


class GrassSupplyTest(unittest.TestCase):
    def test_grass_under_a_letter_box_is_not_counted(self):
        entry = {"level": 210, "moves": 50, "goals": [[9, 4]], "grass": [1, 2, 3, 4], "letterBoxes": [2, 3]}
        self.assertEqual(balance.supply(entry, "grass"), 2)
        knob = balance.Knob(entry, protected=True)
        knob.value = 3.0
        knob.apply(entry)
        self.assertEqual(entry["goals"], [[9, 2]])


if __name__ == "__main__":
    unittest.main()
