#!/usr/bin/env python3
"""Renders the five classic galaxy pictures from their scenes (assets/scenes/classic/GalaxyPicture*.json,
written by generate_classic_scenes.py) with the game's own GL renderer, offscreen, into
assets/textures/classic/galaxy*.png. Run it after changing those scenes:

    tools/classic/render_galaxy_pictures.py [--binary build/quorvel]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
from scenefile import ROOT, find_binary  # noqa: E402

sys.path.insert(0, os.path.dirname(__file__))
from generate_classic_scenes import GALAXIES, PICTURE_SIZE  # noqa: E402

FRAME = 6  # a few frames in, once the sky and the lights are settled


def main(argv):
    binary = find_binary(argv[argv.index("--binary") + 1] if "--binary" in argv else None)
    if not binary:
        print("render_galaxy_pictures: build the game first (no quorvel binary found)", file=sys.stderr)
        return 1
    target = os.path.join(ROOT, "assets", "textures", "classic")
    os.makedirs(target, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="quorvel-pictures-") as work:
        settings = os.path.join(work, "settings.json")
        with open(settings, "w") as f:
            json.dump({"display": {"width": PICTURE_SIZE[0], "height": PICTURE_SIZE[1]}}, f)
        for g in range(GALAXIES):
            shots = os.path.join(work, f"g{g}")
            os.makedirs(shots)
            subprocess.run([binary, "--offscreen", "--fixed-dt", "0.02", "--frames", str(FRAME + 1),
                            "--scene", f"classic/GalaxyPicture{g}", "--settings", settings, "--data-dir", work,
                            "--screenshot", shots, "--screenshot-frames", str(FRAME)], check=True,
                           stdout=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(shots, f"frame_{FRAME}.png"), os.path.join(target, f"galaxy{g}.png"))
            print(f"assets/textures/classic/galaxy{g}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
