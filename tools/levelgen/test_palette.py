#!/usr/bin/env python3
"""The colour science behind the palette rule: the colour difference formula against published
reference pairs, the three simulated deficiencies each losing its own axis, and the rule itself
catching a galaxy whose colours run together."""

import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import palette  # noqa: E402
from generate_ships import SHIPS  # noqa: E402

SHIP_COLOURS = {f"{s['name']} {n}": h for s in SHIPS for n, h in s["colors"]}


class ColourDifference(unittest.TestCase):
    def test_matches_the_published_reference_pairs(self):
        pairs = [((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
                 ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
                 ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492)]
        for first, second, expected in pairs:
            self.assertAlmostEqual(palette.delta_e_lab(first, second), expected, places=3)

    def test_contrast_runs_from_one_to_twenty_one(self):
        self.assertAlmostEqual(palette.contrast((1, 1, 1), (0, 0, 0)), 21.0, places=3)
        self.assertAlmostEqual(palette.contrast((0.3, 0.5, 0.2), (0.3, 0.5, 0.2)), 1.0)


class Deficiencies(unittest.TestCase):
    def test_greys_stay_grey(self):
        for vision in palette.VISIONS:
            for v in (0.0, 0.2, 0.5, 1.0):
                for c in palette.simulate((v, v, v), vision):
                    self.assertAlmostEqual(c, v, delta=0.01, msg=vision)

    def test_each_loses_its_own_axis(self):
        def ratio(a, b, vision):
            return (palette.delta_e(palette.simulate(a, vision), palette.simulate(b, vision))
                    / palette.delta_e(a, b))
        red, green = palette.hex_rgb("#d04040"), palette.hex_rgb("#6a8a30")
        pink, orange = palette.hex_rgb("#ff80c0"), palette.hex_rgb("#ff9040")
        self.assertLess(ratio(red, green, "protanopia"), 0.4)
        self.assertLess(ratio(red, green, "deuteranopia"), 0.4)
        self.assertGreater(ratio(red, green, "tritanopia"), 0.6)
        self.assertLess(ratio(pink, orange, "tritanopia"), 0.3)
        self.assertGreater(ratio(pink, orange, "deuteranopia"), 0.6)


class Rule(unittest.TestCase):
    def setUp(self):
        self.saved = copy.deepcopy(palette.GALAXY_COLOURS)

    def tearDown(self):
        palette.GALAXY_COLOURS[:] = self.saved

    def test_the_shipped_palette_keeps_it(self):
        self.assertEqual(palette.problems(SHIP_COLOURS), [])

    def test_hazards_the_colour_of_walls_break_it(self):
        palette.GALAXY_COLOURS[1]["hazard"] = palette.GALAXY_COLOURS[1]["wall"]
        bad = palette.problems(SHIP_COLOURS)
        self.assertTrue(any(g == "Ember Reach" and {a, b} == {"wall", "hazard"} for g, a, b, *_ in bad))
        with self.assertRaises(SystemExit):
            palette.check(SHIP_COLOURS)

    def test_a_ship_of_the_floors_hue_breaks_it_though_it_is_brighter(self):
        bad = palette.problems({"Cobalt": "#3d6bff"})  # bright enough, but blue on Azure Drift's blue
        self.assertIn(("Azure Drift", "ship Cobalt", "floor", "normal", "dE"), [r[:5] for r in bad])
        self.assertFalse(any(m == "contrast" for *_, m, _v, _l in [r[:7] for r in bad]))

    def test_a_ship_the_colour_of_the_rims_breaks_it(self):
        rim = palette.seen(*palette.GALAXY_COLOURS[0]["rim"])  # the rim as it glows
        bad = palette.problems({"Glow": "#%02x%02x%02x" % tuple(round(c * 255) for c in rim)})
        self.assertTrue(any(a == "ship Glow" and b == "rim" for _, a, b, *_ in bad))

    def test_a_ship_the_colour_of_the_floor_breaks_it(self):
        bad = palette.problems({"Shadow": palette.GALAXY_COLOURS[0]["floor"][0]})
        self.assertTrue(any(a == "ship Shadow" and b == "floor" for _, a, b, *_ in bad))


if __name__ == "__main__":
    unittest.main()
