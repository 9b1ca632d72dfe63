#!/usr/bin/env python3
"""The classic floors against the palette rule: the shipped floors keep it in every classic galaxy,
and a floor that runs into what stands on it is caught."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import generate_classic_levels as levels  # noqa: E402

with open(os.path.join(levels.ROOT, "assets", "ships.json")) as f:
    SHIPS = json.load(f)["ships"]


class ClassicFloors(unittest.TestCase):
    def setUp(self):
        self.saved = list(levels.FLOOR_MATERIALS)

    def tearDown(self):
        levels.FLOOR_MATERIALS[:] = self.saved

    def test_the_shipped_floors_keep_the_rule_in_every_galaxy(self):
        self.assertEqual(levels.floor_problems(SHIPS), [])

    def test_a_floor_the_colour_of_the_rims_breaks_it(self):
        levels.FLOOR_MATERIALS.append("g0_edge")
        broken = levels.floor_problems(SHIPS)
        self.assertTrue(any(row[1:3] == ("floor", "rim") and "Cobalt Gate" in row[0] for row in broken), broken)


if __name__ == "__main__":
    unittest.main()
