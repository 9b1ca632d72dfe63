#!/usr/bin/env python3
"""Writes the main menu scene "Menu": a spiral galaxy hovering and breathing in deep space, the
game's title, the play button that leads to the level selection, the button to the classic
edition, the settings panel, a card that slides in after two
seconds and the loading dots, over the menu music.

The galaxy is a 3D object in front of the camera: a glowing core and stars along two spiral
arms in the object's own x-y plane, tilted towards the viewer, so turning about its own z axis
spins the disc in its plane. The screen's widgets sit inside the safe area of a canvas that keeps
the whole portrait layout on a tall phone and on a wide window alike.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
import style  # noqa: E402
from scenefile import Output, button, button_clicks, call, canvas, focus_group, rect, text  # noqa: E402
from settings_panel import open_button, settings_objects  # noqa: E402

SKY = {"topColor": "#090726", "horizonColor": "#24185a", "bottomColor": "#04030c", "nebulaColor": "#4a2cc0",
       "nebulaColor2": "#0f5a9a", "starColor": "#e6ecff", "rotation": 80}
ARM_COLOURS = ["#4df0ff", "#7a8cff", "#b26bff", "#ff6bd6"]


def r3(v):
    return [round(float(x), 3) for x in v]


def star_material(colour, glow):
    return {"color": colour, "emission": colour, "glow": glow, "unlit": True, "additive": True}


def galaxy(rng):
    """A two-armed spiral of small glowing stars round a bright core, about 2.1 units across
    at scale 1; the scene sets its scale to 2, which the breathing swings around."""
    stars = []
    for arm in range(2):
        for i in range(70):
            t = i / 69
            angle = arm * math.pi + t * 3.4 * math.pi * 0.5 + rng.uniform(-0.18, 0.18)
            radius = 0.1 + 0.95 * t + rng.uniform(-0.03, 0.03)
            size = 0.05 - 0.03 * t + rng.uniform(0, 0.012)
            colour = ARM_COLOURS[min(int(t * len(ARM_COLOURS)), len(ARM_COLOURS) - 1)]
            stars.append({"name": f"Star{arm}_{i}",
                          "position": r3([radius * math.cos(angle), radius * math.sin(angle), rng.uniform(-0.04, 0.04)]),
                          "scale": r3([size, size, size]),
                          "components": [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 6},
                                          "material": star_material(colour, 0.55)}]})
    core = [{"name": "Core", "scale": [0.2, 0.2, 0.12],
             "components": [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 20},
                             "material": star_material("#fff2c8", 1.2)}]},
            {"name": "Halo", "scale": [0.42, 0.42, 0.08],
             "components": [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 20},
                             "material": star_material("#6a4cff", 0.5)}]},
            {"name": "Dust", "rotation": [90, 0, 0], "scale": [1.7, 1.7, 1.7],
             "components": [{"type": "MeshRenderer", "mesh": {"shape": "torus", "segments": 48, "tube": 0.01},
                             "material": star_material("#3b5bff", 0.2)}]}]
    return {"name": "HoveringGalaxy", "position": [0, 0.6, 0], "rotation": [-62, 0, 0], "scale": [2, 2, 2],
            "components": [{"type": "HoveringGalaxy"}], "children": core + stars}


def sliding_card():
    """Slides in from beyond the right edge and settles 228 units left of it, two seconds after
    the menu opens, telling what waits behind the play button."""
    return {"name": "SlidingCard", "layer": "UI", "components": [
        rect((1, 0.42), (1, 0.42), (400, 0), (340, 300)),
        {"type": "Image", "sprite": "roundedRect", "color": style.CARD, "raycastTarget": False},
        {"type": "MovingImage"}],
        "children": [
            {"name": "Star", "layer": "UI", "components": [
                rect((0.5, 1), (0.5, 1), (0, -50), (70, 70)),
                {"type": "Image", "sprite": "star", "color": style.GOLD, "raycastTarget": False}]},
            text("Count", "30", (0.5, 0.5), (0, 5), (320, 140), font=style.FONT_HUGE, color=style.GOLD),
            text("Levels", "levels", (0.5, 0), (0, 55), (320, 90), font=80, color=style.TEXT_DIM, bold=False)]}


def ui(settings_panel):
    play = button("PlayButton", "PLAY", (0, 0), (640, 180), [call("MenuManager", "MenuManager", "playButtonClick")],
                  color=style.PRIMARY, font=style.FONT_TITLE)
    play["components"][0] = rect((0.5, 0), (0.5, 0), (0, 520), (640, 180))
    loading = text("LoadingLabel", "Loading", (0.5, 0), (0, 330), (700, 100), font=80, color=style.TEXT_DIM, bold=False)
    loading["components"].append({"type": "Loading"})
    # The way to the classic edition, in the top corner away from the main action.
    classic = button("ClassicButton", "Classic", (0, 0), (340, 120),
                     [call("MenuManager", "MenuManager", "classicButtonClick")], color=style.NEUTRAL)
    classic["components"][0] = rect((1, 1), (1, 1), (-210, -90), (340, 120))
    # The endless run and today's track, side by side under the tagline.
    runs = []
    for name, label, x, operation, colour in (("EndlessButton", "Endless", -230, "PlayEndless", style.SECONDARY),
                                              ("DailyButton", "Daily track", 230, "PlayDaily", style.ACCENT)):
        b = button(name, label, (0, 0), (420, 130), [call("EndlessEntry", "EndlessEntry", operation)], color=colour,
                   font=style.FONT_SMALL + 8)
        b["components"][0] = rect((0.5, 1), (0.5, 1), (x, -560), (420, 130))
        runs.append(b)
    settings = open_button("SettingsButton", (0, 0), (420, 120), font=style.FONT_SMALL + 4)
    settings["components"][0] = rect((0.5, 0), (0.5, 0), (0, 170), (420, 120))
    # A portrait column the width of the reference screen, centred (the canvas's design frame
    # already is one; the column and the safe area keep the widgets' paths the menu's own).
    column = {"name": "Column", "layer": "UI",
              "components": [rect((0.5, 0), (0.5, 1), size=(style.REFERENCE_RESOLUTION[0], 0)),
                             focus_group(["Canvas/SafeArea/Column/PlayButton"])],
              "children": [
                  text("Title", "QUORVEL", (0.5, 1), (0, -250), (1000, 180), font=style.FONT_HUGE, color=style.CYAN),
                  text("Tagline", "Fly the neon galaxies", (0.5, 1), (0, -390), (1000, 100), font=80,
                       color=style.TEXT_DIM, bold=False),
                  sliding_card()] + runs + [play, loading, settings, classic]}
    safe = {"name": "SafeArea", "layer": "UI", "components": [rect((0, 0), (1, 1)), {"type": "SafeArea"}],
            "children": [column]}
    return canvas([safe, settings_panel])


def main():
    out = Output.from_args()
    settings_panel, settings_runner = settings_objects()
    objects = [
        {"template": "templates/audio/MusicManager.json"},
        {"template": "templates/audio/SFXManager.json"},
        {"template": "templates/monetisation/AdsManager.json"},
        {"name": "Environment", "components": [
            {"type": "SceneLighting", "ambientColor": "#4a4a80", "ambientIntensity": 0.5, "bloomIntensity": 1.2,
             "sky": SKY}]},
        {"name": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.1, "farClip": 200}]},
        galaxy(random.Random(3)),
        {"name": "MenuManager", "components": [{"type": "MenuManager", "buttonClick": "click"}]},
        button_clicks(),
        {"name": "EndlessEntry", "components": [{"type": "EndlessEntry"}]},
        settings_runner,
        ui(settings_panel),
    ]
    out.write("assets/scenes/Menu.json", {"objects": objects})
    return out.finish("run tools/menus/generate_menu_scene.py")


if __name__ == "__main__":
    sys.exit(main())
