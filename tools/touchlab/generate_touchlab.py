#!/usr/bin/env python3
"""Writes the scene "TouchLab": where the touch framework and the presentation utilities are tried
by hand or by an input timeline. No navigation leads here; it is opened with `--scene TouchLab`.

The view is an orthographic camera looking along +z at the x-y plane, 100 reference pixels to the
world unit (1080 x 1920 is 10.8 x 19.2 units), so scene and labels line up. From the top: the
status lines, three objects to drag (the right-hand one found by a physics ray, the others by
their touch rectangles), the pair that two fingers pinch and turn, and a row of three pads: tap,
double-tap or hold the first, tap the second to fade between two looks, tap the third for a sound.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
import style  # noqa: E402
from scenefile import Output, canvas, rect, text  # noqa: E402

UNIT = 100  # reference pixels per world unit
HALF_HEIGHT = style.REFERENCE_RESOLUTION[1] / UNIT / 2


def glow(color, emission=None, strength=1.2):
    return {"color": color, "emission": emission or color, "glow": strength}


def solid(name, mesh, position, scale, material, touch_size=(1, 1, 0), extra=None, children=None):
    node = {"name": name, "position": list(position), "scale": list(scale), "components": [
        {"type": "MeshRenderer", "mesh": mesh, "material": material},
        {"type": "ObserverCollider", "ColliderSize": list(touch_size)}] + (extra or [])}
    if children:
        node["children"] = children
    return node


def screen_y(world_y):
    """The canvas y (from the top edge) of a world height."""
    return -(HALF_HEIGHT - world_y) * UNIT


def caption(name, words, world_x, world_y):
    return text(name, words, (0.5, 1), (world_x * UNIT, screen_y(world_y)), (340, 70), font=style.FONT_SMALL,
                color=style.TEXT_DIM, bold=False)


def status_line(name, words, y):
    node = text(name, words, (0.5, 1), (0, y), (1000, 80), font=style.FONT_SMALL + 8, color=style.TEXT)
    return node


def looks():
    """Two backdrops behind the play area, each a slab with a glowing rim (a slightly larger slab
    behind it); the fade pad switches between them while the screen is dark."""
    look_a = {"name": "LookA", "children": [
        {"name": "Backdrop", "position": [0, -1.2, 4], "scale": [10.2, 11.2, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#0b1030", "emission": "#060a22"}}]},
        {"name": "Frame", "position": [0, -1.2, 4.2], "scale": [10.4, 11.4, 0.05],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": glow(style.CYAN, strength=0.6)}]}]}
    look_b = {"name": "LookB", "active": False, "children": [
        {"name": "Backdrop", "position": [0, -1.2, 4], "scale": [10.2, 11.2, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#2a0826", "emission": "#1a0418"}}]},
        {"name": "Frame", "position": [0, -1.2, 4.2], "scale": [10.4, 11.4, 0.05],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": glow("#ff5ad1", strength=0.6)}]}]}
    return [look_a, look_b]


def main():
    out = Output.from_args()
    status = {"ref": "LabStatus"}
    objects = [
        {"name": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "orthographic": True, "orthographicSize": HALF_HEIGHT, "nearClip": 0.1, "farClip": 50,
             "clearToSky": False, "clearColor": style.SCREEN}]},
        {"name": "Sun", "rotation": [30, 20, 0], "components": [{"type": "Light", "color": "#ffffff", "intensity": 1.0}]},
        {"name": "DragObserver", "components": [
            {"type": "DragObserver", "Cam": {"ref": "MainCamera"}, "LayerMask": ["Default"], "UsePhysics": True,
             "UseObserverColliders": True}]},
        {"name": "Fade", "components": [{"type": "FadeEffects", "FadeSpeed": 1.0}]},
        {"name": "Voice1", "components": [{"type": "AudioSource"}]},
        {"name": "Voice2", "components": [{"type": "AudioSource"}]},
        {"name": "MicroSound", "components": [
            {"type": "MicroSoundSystem", "AudioSources": [{"ref": "Voice1"}, {"ref": "Voice2"}],
             "AudioClips": ["click", "jump"]}]},
        {"name": "LabStatus", "components": [
            {"type": "LabStatus", "dragLabel": {"ref": "Canvas/DragStatus"}, "gestureLabel": {"ref": "Canvas/GestureStatus"},
             "clickLabel": {"ref": "Canvas/ClickStatus"}, "effectLabel": {"ref": "Canvas/EffectStatus"}}]},
    ] + looks() + [
        solid("Box1", "box", [-3.2, 2.4, 0], [1.6, 1.6, 1.6], glow(style.CYAN, "#1a8aa0"),
              extra=[{"type": "LabDraggable", "status": status}]),
        solid("Box2", "sphere", [0, 2.4, 0], [1.7, 1.7, 1.7], glow(style.GOLD, "#a08a10"),
              extra=[{"type": "LabDraggable", "status": status}]),
        # Found by the physics ray only: its touch rectangle is empty.
        solid("Crate", "box", [3.2, 2.4, 0], [1.6, 1.6, 1.6], glow(style.SUCCESS, "#147a3a"), touch_size=(0, 0, 0),
              extra=[{"type": "BoxCollider"}, {"type": "LabDraggable", "status": status}]),
        {"name": "PinchPair", "position": [0, -1.3, 0], "components": [
            {"type": "ObserverCollider", "ColliderSize": [5.6, 2.4, 0]},
            {"type": "LabPinchPair", "status": status}], "children": [
            {"name": "Left", "position": [-1.6, 0, 0], "scale": [1.3, 1.3, 1.3],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": glow(style.ACCENT, "#5a2cd0")}]},
            {"name": "Right", "position": [1.6, 0, 0], "scale": [1.3, 1.3, 1.3],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": glow(style.DANGER, "#c0203a")}]},
            {"name": "Bar", "scale": [3.2, 0.25, 0.25],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": glow("#ffffff", "#8090c0", 0.8)}]}]},
        solid("ClickPad", "box", [-3.3, -5.4, 0], [2.4, 1.6, 0.6], glow(style.PRIMARY, "#2040d0"),
              extra=[{"type": "LabClickTarget", "status": status}]),
        solid("FadePad", "box", [0, -5.4, 0], [2.4, 1.6, 0.6], glow(style.NEUTRAL, "#303850"),
              extra=[{"type": "LabFadeSwitch", "status": status, "lookA": {"ref": "LookA"}, "lookB": {"ref": "LookB"}}]),
        solid("SoundPad", "sphere", [3.3, -5.4, 0], [1.8, 1.8, 1.8], glow(style.SECONDARY, "#1a7a7a"),
              extra=[{"type": "LabSoundPad", "status": status, "clipName": "click"}]),
        canvas([
            text("Title", "Touch Lab", (0.5, 1), (0, -70), (900, 110), font=style.FONT_TITLE),
            status_line("DragStatus", "Drag a shape with one finger", -170),
            status_line("GestureStatus", "Pinch and turn the pair with two", -250),
            status_line("ClickStatus", "Tap, double-tap or hold the blue pad", -330),
            status_line("EffectStatus", "Fade or play a sound", -410),
            caption("DragCaption", "drag me", 0, 1.1),
            caption("PairCaption", "pinch / turn", 0, -3.0),
            caption("ClickCaption", "tap / hold", -3.3, -6.5),
            caption("FadeCaption", "fade", 0, -6.5),
            caption("SoundCaption", "sound", 3.3, -6.5),
        ]),
    ]
    out.write("assets/scenes/TouchLab.json", {"objects": objects})
    return out.finish("run tools/touchlab/generate_touchlab.py")


if __name__ == "__main__":
    sys.exit(main())
