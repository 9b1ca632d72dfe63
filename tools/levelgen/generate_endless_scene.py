#!/usr/bin/env python3
"""Writes the endless run's scene "Endless": the play scene's ship, camera, managers and galaxy
surroundings with no level of its own; the track is laid in play, ahead of the ship, by
EndlessTrack. The same scene runs the daily track (EndlessTrack.daily, chosen before it loads).
Its header shows the run's name, the distance flown and the crystals picked up; the failed
panel says how far this run got against the best."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.dirname(__file__))
from scenefile import Output, style, text  # noqa: E402
from generate_play_scene import GALAXY_NAMES, crystal_counter, flight_objects, galaxy_object, ui_canvas  # noqa: E402


def main():
    out = Output.from_args()
    galaxies = [{"galaxyName": GALAXY_NAMES[g], "galaxyEnvironment": {"ref": f"Galaxy{g}"},
                 "levels": [None] * 10}
                for g in range(3)]
    distance = text("Distance", "0 m", (0.5, 1), (0, -260), (600, 90), font=64, color=style.CYAN)
    canvas = ui_canvas(label_text="Endless", extra=[distance, crystal_counter()], hud=False, records=False)
    # Room for the daily track's title with the date in every language ("Tagesstrecke 04.01.2027")
    # on one line between the crystal counter and the pause button.
    label = next(c for c in canvas["children"] if c["name"] == "LevelLabel")
    label["components"][0]["sizeDelta"] = [760, 100]
    label["components"][1]["fontSize"] = 52
    failed = next(c for c in canvas["children"] if c["name"] == "LevelFailedPanel")
    failed["children"][0]["children"].append(
        text("Result", "", (0.5, 0.5), (0, 250), (800, 80), font=style.FONT_BODY, color=style.TEXT))
    track = {"name": "Track", "components": [
        {"type": "EndlessTrack", "gameplayManager": {"ref": "GameplayManager"}, "carrier": {"ref": "ShipCarrier"},
         "crystalTemplate": "templates/pickups/crystal.json", "titleText": {"ref": "Canvas/LevelLabel"},
         "distanceText": {"ref": "Canvas/Distance"}, "crystalText": {"ref": "Canvas/Crystals/Count"},
         "resultText": {"ref": "Canvas/LevelFailedPanel/Card/Result"}}]}
    objects = flight_objects(galaxies, level_label=None, hud=False) + [track] + [
        galaxy_object(g, shown=False) for g in range(3)] + [canvas]
    out.write("assets/scenes/Endless.json", {"objects": objects})
    return out.finish("run tools/levelgen/generate_endless_scene.py")


if __name__ == "__main__":
    sys.exit(main())
