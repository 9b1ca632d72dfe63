#!/usr/bin/env python3
"""Writes "ShipIcon", the scene our icon tool (render_icon.sh) photographs for the desktop icon:
the Dart ship in cobalt, in three-quarter view, lit like the play scene, glowing on deep space. No
navigation leads here; the tool loads it with --scene."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
from scenefile import Output  # noqa: E402
import style  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levelgen"))
from generate_play_scene import ship_lists  # noqa: E402


def main():
    out = Output.from_args()
    templates, colours = ship_lists()
    objects = [
        {"name": "Lighting", "components": [
            {"type": "SceneLighting", "ambientColor": "#6a6ac0", "ambientIntensity": 0.7,
             "skyEnabled": False, "bloomIntensity": 1.2}]},
        {"name": "Sun", "rotation": [40, -50, 0], "components": [
            {"type": "Light", "color": "#fff4e8", "intensity": 1.3}]},
        {"name": "IconCamera", "position": [0.98, 0.78, 1.18], "rotation": [26, 220, 0], "components": [
            {"type": "Camera", "fieldOfView": 40, "nearClip": 0.05, "farClip": 50,
             "clearToSky": False, "clearColor": style.SCREEN}]},
        # The play scene's own placement puts the stored ship in its stored colour on the carrier.
        {"name": "ShipCarrier", "position": [0, -0.22, 0]},
        {"name": "GameplayManager", "components": [
            {"type": "GameplayManager", "planeObject": {"ref": "ShipCarrier"},
             "shipTemplates": templates, "shipsColorData": colours}]},
    ]
    out.write("assets/scenes/ShipIcon.json", {"objects": objects})
    return out.finish("run tools/icon/generate_icon_scene.py")


if __name__ == "__main__":
    sys.exit(main())
