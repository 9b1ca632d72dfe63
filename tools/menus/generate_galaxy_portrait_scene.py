#!/usr/bin/env python3
"""Writes "GalaxyPortrait", the scene our picture tool (render_galaxy_pictures.sh) photographs for
the level selection's carousel: the play scene's own three galaxies and their levels, the galaxy
manager that shows the stored galaxy and level, and a camera looking down the track from above.
No navigation leads here; the tool loads it with --scene."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levelgen"))
from scenefile import Output  # noqa: E402
from generate_play_scene import GALAXY_NAMES, galaxy_object, level_objects  # noqa: E402

# The level whose track each picture shows: one far enough in to have obstacles on it.
PORTRAIT_LEVEL = 4


def main():
    out = Output.from_args()
    levels = level_objects()
    objects = [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.1}]},
        {"name": "PortraitCamera", "position": [-3.5, 7, -7], "rotation": [24, 14, 0], "components": [
            {"type": "Camera", "fieldOfView": 58, "nearClip": 0.1, "farClip": 400}]},
        {"name": "GalaxyManager", "components": [
            {"type": "GalaxyManager",
             "galaxies": [{"galaxyName": GALAXY_NAMES[g], "galaxyEnvironment": {"ref": f"Galaxy{g}"},
                           "levels": [{"ref": f"G{g}L{l}"} for l in range(10)]} for g in range(3)]}]},
    ] + [galaxy_object(g) for g in range(3)] + levels
    out.write("assets/scenes/GalaxyPortrait.json", {"objects": objects})
    return out.finish("run tools/menus/generate_galaxy_portrait_scene.py")


if __name__ == "__main__":
    sys.exit(main())
