#!/usr/bin/env python3
"""Writes the thirty levels of the play scene and the surroundings of its three galaxies.

Deterministic: the same code writes the same files. Run it from anywhere; it writes into
assets/levels/ and assets/templates/galaxies/ of this repository, then checks every level
against the ship's reach (gaps it can jump, steps it can climb).

Coordinates: the ship starts at x = 0, z = 0 on a platform whose top is at y = 0 and flies
along +z. A level is a list of segments; each segment is one floor box, maybe with a wall on it.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.dirname(__file__))
from scenefile import ROOT, Output, dumps  # noqa: E402
import palette  # noqa: E402
from generate_ships import SHIPS  # noqa: E402
LEVEL_DIR = os.path.join(ROOT, "assets", "levels")
GALAXY_DIR = os.path.join(ROOT, "assets", "templates", "galaxies")

# The ship's reach, as the game flies it.
with open(os.path.join(ROOT, "assets", "ship_reach.json")) as _f:
    _REACH = json.load(_f)
GALAXY_SPEEDS = [float(s) for s in _REACH["galaxySpeeds"]]
JUMP_SPEED = float(_REACH["jumpSpeed"])
GRAVITY = float(_REACH["gravity"])
PLATFORM_THICKNESS = 0.5
WALL_HEIGHT = 1.4
START_LINE_FACE = 2.75  # the near face of the start line's trigger

GALAXIES = [{"name": palette.GALAXY_COLOURS[g]["name"], "platform": f"g{g}_platform", "edge": f"g{g}_edge",
             "wall": f"g{g}_wall", "hazard": f"g{g}_hazard", "finish": f"g{g}_finish"} for g in range(3)]


def r3(v):
    return [round(float(x), 3) for x in v]


def airtime_to(height):
    """Seconds from take-off until the falling ship passes `height` above the take-off floor."""
    disc = JUMP_SPEED * JUMP_SPEED - 2 * GRAVITY * height
    if disc < 0:
        return None
    return (JUMP_SPEED + math.sqrt(disc)) / GRAVITY


class Difficulty:
    """How hard one level is: 0 for galaxy 0, level 0, rising to 1 at galaxy 2, level 9."""

    def __init__(self, galaxy, level):
        self.galaxy, self.level = galaxy, level
        self.t = (galaxy * 10 + level) / 29.0
        self.speed = GALAXY_SPEEDS[galaxy]
        self.segments = 7 + level + 3 * galaxy
        self.gap_chance = 0.15 + 0.55 * self.t
        # The longest gap is kept well inside the flat jump reach, so a jump taken a little late still lands.
        reach = self.speed * airtime_to(0.0)
        self.max_gap = reach * (0.30 + 0.22 * self.t)
        self.step_chance = 0.0 if self.t < 0.06 else 0.1 + 0.3 * self.t
        self.max_step = 0.35 + 0.55 * self.t
        self.wall_chance = 0.0 if self.t < 0.1 else 0.1 + 0.4 * self.t
        self.min_width = 3.6 - 2.0 * self.t
        self.max_shift = 0.4 + 2.2 * self.t
        # Every level asks something of the player: from the first one on, gaps too long to
        # drift across (a jump, timed), and from the second on floors set aside so far that
        # flying straight on leaves them (a steer); a few more of each as the levels go on.
        index = galaxy * 10 + level
        self.jump_gaps = 1 + index // 8
        self.steers = 0 if index == 0 else 1 + index // 10
        self.jump_gap = (1.25, min(1.25 + 0.1 + 0.25 * self.t, 0.6 * reach))


def decisions(d, rng):
    """Which floors (by index from 1) begin after a gap that must be jumped, and which are set
    aside for a steer: spread over the level, never the same floor, none right after the start."""
    floors = list(range(1, d.segments + 1))
    jumps = sorted(rng.sample(floors[: max(d.jump_gaps, len(floors) * 2 // 3)], d.jump_gaps))
    rest = [i for i in floors if i not in jumps and i > 1]
    steers = sorted(rng.sample(rest, min(d.steers, len(rest))))
    return set(jumps), set(steers)


def make_segments(d, rng):
    """The floor boxes of one level, from the start platform to the finish platform."""
    segments = [{"x": 0.0, "top": 0.0, "z0": -3.0, "z1": 6.0, "width": 4.0, "wall": None}]
    jumps, steers = decisions(d, rng)
    for i in range(1, d.segments + 1):
        prev = segments[-1]
        gap = 0.0
        if i in jumps:
            gap = rng.uniform(*d.jump_gap)
        elif i not in steers and rng.random() < d.gap_chance:
            gap = rng.uniform(0.5, max(0.6, d.max_gap))
        top = prev["top"]
        if i not in jumps and rng.random() < d.step_chance:
            if gap > 0:
                # A step up over a gap must still be reached while falling.
                rise = rng.uniform(0.2, d.max_step)
                if top + rise <= prev["top"] + 1.0:
                    top = prev["top"] + rise
                    gap = min(gap, 0.8)
            else:
                top = prev["top"] - rng.uniform(0.3, 1.2)
        width = rng.uniform(d.min_width, max(d.min_width + 0.2, 4.2 - 1.2 * d.t))
        shift = rng.uniform(-d.max_shift, d.max_shift)
        limit = (prev["width"] + width) / 2 - 1.2
        if i in steers:
            # Set aside so the two share only 1.5 units: on the wide floors of the first levels
            # the ship flying on along the previous floor's middle misses this one and must steer.
            shift = math.copysign(limit - 0.3, -prev["x"] if prev["x"] else rng.choice([-1, 1]))
        x = max(-4.0, min(4.0, prev["x"] + shift))
        # Consecutive floors overlap sideways by at least 1.2 units, so a straight line leads on.
        x = max(prev["x"] - limit, min(prev["x"] + limit, x))
        length = rng.uniform(6.0 - 2.0 * d.t, 11.0 - 3.0 * d.t)
        z0 = prev["z1"] + gap
        seg = {"x": x, "top": top, "z0": z0, "z1": z0 + length, "width": width, "wall": None}
        if rng.random() < d.wall_chance and width >= 2.6 and length >= 5.0:
            # A wall filling one side of the platform, leaving a lane of at least 1.4 units.
            wall_width = rng.uniform(0.8, width - 1.4)
            side = rng.choice([-1, 1])
            wall_depth = rng.uniform(0.5, 1.0)
            wall_x = x + side * (width - wall_width) / 2
            # The ship steers sideways as fast as it flies forward: leave it room to reach the lane
            # from wherever it could be on the previous platform.
            lane = (x - width / 2, wall_x - wall_width / 2) if side > 0 else (wall_x + wall_width / 2, x + width / 2)
            reach = (prev["x"] - prev["width"] / 2 + 0.55, prev["x"] + prev["width"] / 2 - 0.55)
            lane_mid = (lane[0] + lane[1]) / 2
            sideways = max(0.0, abs(lane_mid - min(max(lane_mid, reach[0]), reach[1])))
            earliest = z0 + max(2.5, 1.6 * sideways + 1.5)
            if earliest < z0 + length - 1.5:
                wz = rng.uniform(earliest, z0 + length - 1.5)
                seg["wall"] = {"x": wall_x, "z": wz, "width": wall_width, "depth": wall_depth}
                # Later walls slide to and fro across their side of the platform; the lane beside
                # them stays open, so the ship is safe exactly when it keeps to the lane.
                if d.t > 0.3 and wall_width > 1.1 and rng.random() < 0.6:
                    block = wall_width
                    seg["wall"]["width"] = block * 0.55
                    seg["wall"]["x"] = wall_x + side * block * 0.225
                    seg["wall"]["slide"] = {"distance": -side * block * 0.45, "duration": rng.uniform(1.6, 2.8)}
        segments.append(seg)
    last = segments[-1]
    segments.append({"x": last["x"], "top": last["top"], "z0": last["z1"], "z1": last["z1"] + 8.0,
                     "width": 4.5, "wall": None, "finish": True})
    return segments


def check_reachable(d, segments):
    """Every gap must be jumpable at the galaxy's speed, leaving a margin for timing."""
    for a, b in zip(segments, segments[1:]):
        gap = b["z0"] - a["z1"]
        rise = b["top"] - a["top"]
        if rise > 1.05:
            return f"a step of {rise:.2f} is higher than a jump"
        t = airtime_to(max(rise, 0.0))
        if gap > 0 and t is not None and gap > 0.75 * d.speed * t:
            return f"a gap of {gap:.2f} is out of reach"
    return None


def box(name, position, size, material, tag="", layer="Default", trigger=False):
    node = {"name": name, "position": r3(position), "scale": r3(size),
            "components": [{"type": "BoxCollider", "isTrigger": trigger},
                           {"type": "MeshRenderer", "mesh": "box", "material": material}]}
    if tag:
        node["tag"] = tag
    if layer != "Default":
        node["layer"] = layer
    return node


def banded(node, axis, count):
    """Dark bands across a moving hazard, evenly along `axis` (0, 1, 2) of its own box: hazards
    read by their pattern, not by their colour alone."""
    for i in range(count):
        position, scale = [0, 0, 0], [1.04, 1.04, 1.04]
        position[axis] = round((i + 0.5) / count - 0.5, 3)
        scale[axis] = round(0.45 / count, 3)
        node.setdefault("children", []).append(
            {"name": f"Band{i}", "position": position, "scale": scale,
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "pattern_dark"}]})
    return node


def bands_for(length):
    return max(2, round(length / 0.45))


def capped(node):
    """A bright cap along a static wall's top."""
    node.setdefault("children", []).append(
        {"name": "Cap", "position": [0, 0.5, 0], "scale": [1.04, 0.06, 1.04],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "pattern_light"}]})
    return node


def chequers(name, columns, rows, tile, origin, vertical=False):
    """A chequered band of tiles, the sign of a finish line."""
    nodes = []
    for r in range(rows):
        for c in range(columns):
            x = origin[0] + (c - (columns - 1) / 2) * tile
            if vertical:
                position, scale = [x, origin[1] + (r + 0.5) * tile, origin[2]], [tile, tile, 0.06]
            else:
                position, scale = [x, origin[1], origin[2] + (r - (rows - 1) / 2) * tile], [tile, 0.02, tile]
            nodes.append({"name": f"{name}{r}_{c}", "position": r3(position), "scale": r3(scale),
                          "components": [{"type": "MeshRenderer", "mesh": "box",
                                          "material": "pattern_light" if (r + c) % 2 == 0 else "pattern_dark"}]})
    return nodes


def floor_rims(i, seg, material):
    """A thin glowing rim along both edges of floor i, showing the player where the floor ends."""
    length = seg["z1"] - seg["z0"]
    rims = []
    for side in (-1, 1):
        rim = [seg["x"] + side * (seg["width"] / 2 - 0.05), seg["top"] + 0.02, seg["z0"] + length / 2]
        rims.append({"name": f"Rim{i}{'L' if side < 0 else 'R'}", "position": r3(rim), "scale": r3([0.1, 0.04, length]),
                     "components": [{"type": "MeshRenderer", "mesh": "box", "material": material}]})
    return rims


def floor_nodes(i, seg, style):
    """The floor box of segment `i` with its edge rims."""
    length = seg["z1"] - seg["z0"]
    centre = [seg["x"], seg["top"] - PLATFORM_THICKNESS / 2, seg["z0"] + length / 2]
    return [box(f"Platform{i}", centre, [seg["width"], PLATFORM_THICKNESS, length],
                style["platform"], tag="floor", layer="Floor")] + floor_rims(i, seg, style["edge"])


def finish_node(seg, style, rng):
    z = seg["z0"] + 4.0
    bursts = []
    for i, colour in enumerate(["#ffe14d", "#4dfff0", "#ff5ad1"]):
        bursts.append({"name": f"Burst{i}", "active": False, "position": r3([(i - 1) * 1.4, 1.2, 0]),
                       "components": [{"type": "ParticleSystem", "playOnAwake": False, "burstCount": 60,
                                       "emissionRate": 0, "lifetime": 1.6, "speed": 4.5, "size": 0.22,
                                       "colorOverLife": [colour, "#ffffff00"], "looping": False}]})
    # A chequered line across the floor under an arch with a chequered banner: a goal at a glance.
    columns = int(seg["width"] / 0.5)
    post_x = seg["width"] / 2 - 0.15
    arch = chequers("Line", columns, 2, 0.5, [0, 0.012, 0])
    for side in (-1, 1):
        arch.append({"name": f"Post{'L' if side < 0 else 'R'}", "position": r3([side * post_x, 1.4, 0]),
                     "scale": [0.16, 1.4, 0.16],
                     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": style["finish"]}]})
    arch += chequers("Flag", columns, 2, 0.5, [0, 2.3, 0], vertical=True)
    return {"name": "Finish", "layer": "Finish", "position": r3([seg["x"], seg["top"], z]),
            "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0],
                            "size": [seg["width"], 2.8, 1.2]}],
            "children": arch + bursts}


def beacons(seg, style):
    """Four lamps at the corners of the finish platform, bobbing and turning on one shared
    animation that each starts at a random point, so they never move in step."""
    bob = {"name": "Bob", "length": 2.4, "loop": True, "tracks": [
        {"target": "Lamp", "property": "position",
         "keys": [{"time": 0, "value": [0, 0.9, 0]}, {"time": 1.2, "value": [0, 1.5, 0]}, {"time": 2.4, "value": [0, 0.9, 0]}]},
        {"target": "Lamp", "property": "rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2.4, "value": [0, 359, 0]}]}]}
    nodes = []
    for n, (sx, end) in enumerate(((-1, "z0"), (1, "z0"), (-1, "z1"), (1, "z1"))):
        corner = [seg["x"] + sx * (seg["width"] / 2 + 0.6), seg["top"], seg[end] + (0.6 if end == "z0" else -0.6)]
        nodes.append({"name": f"Beacon{n}", "position": r3(corner),
                      "components": [{"type": "AnimationPlayer", "states": [bob]},
                                     {"type": "Rnd_Animation", "titleAnim": "Bob"}],
                      "children": [{"name": "Post", "position": [0, 0.4, 0], "scale": [0.08, 0.8, 0.08],
                                    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": style["edge"]}]},
                                   {"name": "Lamp", "position": [0, 0.9, 0], "scale": [0.28, 0.28, 0.28],
                                    "components": [{"type": "MeshRenderer", "mesh": "cone", "material": style["finish"]}]}]})
    return nodes


def decorations(d, segments, style, rng):
    """Moving scenery that never touches the ship: rings spinning high over the track, spires
    bobbing beside it, orbs breathing in and out, lamps at the finish and, in later levels, a
    flying saucer crossing the sky. The rings, crystals and saucer wait for the start line like
    the obstacles do; the orbs and lamps move from the start."""
    nodes = []
    for i, seg in enumerate(segments[1:-1], start=1):
        if i % 3 == 0:
            z = (seg["z0"] + seg["z1"]) / 2
            nodes.append({"name": f"Ring{i}", "position": r3([seg["x"], seg["top"] + 3.2, z]), "rotation": [90, 0, 0],
                          "scale": r3([seg["width"] * 0.9, seg["width"] * 0.9, 1.0]),
                          "components": [{"type": "MeshRenderer", "mesh": {"shape": "torus", "segments": 28, "tube": 0.06},
                                          "material": style["edge"]},
                                         {"type": "RotateObject", "rotationSpeed": 40 + 10 * d.galaxy,
                                          "rotaionAxis": "z", "rotaionAxis2": ""}]})
        if i % 2 == 1:
            side = rng.choice([-1, 1])
            pos = [seg["x"] + side * (seg["width"] / 2 + rng.uniform(2.0, 4.0)), seg["top"] + rng.uniform(0.5, 2.5),
                   rng.uniform(seg["z0"], seg["z1"])]
            nodes.append({"name": f"Spire{i}", "position": r3(pos), "rotation": r3([0, rng.uniform(0, 90), 0]),
                          "scale": r3([0.5, 1.1, 0.5]),
                          "components": [{"type": "MeshRenderer", "mesh": "cone", "material": style["edge"]},
                                         {"type": "OscillatePosition", "moveAxis": [0, 1, 0], "moveDistance": 0.7,
                                          "duration": 3.0, "useRandomDelay": True, "maxRandomDelay": 1.5},
                                         {"type": "RotationScript", "rotationAxis": "Y", "rotationSpeed": 35}]})
        if i % 4 == 2:
            # A glowing orb floating beside the track that breathes in and out.
            side = rng.choice([-1, 1])
            pos = [seg["x"] + side * (seg["width"] / 2 + rng.uniform(1.5, 3.0)), seg["top"] + rng.uniform(1.0, 2.5),
                   rng.uniform(seg["z0"], seg["z1"])]
            size = rng.uniform(0.5, 0.9)
            nodes.append({"name": f"Orb{i}", "position": r3(pos), "scale": r3([size, size, size]),
                          "components": [{"type": "DeformableMesh", "mesh": {"shape": "sphere", "segments": 16},
                                          "material": style["edge"],
                                          "blendShapes": [{"name": "Breathe", "scale": [1.35, 0.7, 1.35]}]},
                                         {"type": "BlendShapeAnimator", "blendShapeIndex": 0,
                                          "animationSpeed": round(rng.uniform(0.5, 0.9), 3)}]})
    nodes += beacons(segments[-1], style)
    if d.level >= 3:
        end = segments[-1]["z1"]
        nodes.append({"name": "Saucer", "position": [0, 12, 0], "scale": [1.6, 1.6, 1.6],
                      "components": [{"type": "MeshRenderer", "mesh": "saucer", "material": "ufo_hull"},
                                     {"type": "UFOController", "entryPoint": r3([-18, 14, 30]),
                                      "centerPosition": r3([-5, 7, 55]), "exitPoint": r3([25, 22, min(end, 160)]),
                                      "wanderingAreaSize": [10, 4], "minZDistance": 80, "maxZDistance": 100,
                                      "movementSpeed": 3 + 0.3 * d.galaxy}],
                      "children": [{"name": "Dome", "position": [0, 0.18, 0], "scale": [0.45, 0.3, 0.45],
                                    "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "ship_glow"}]}]})
    return nodes


def gate(seg, d, style, rng, z):
    """A boom hinged at one edge of the platform that folds down across it and back up on a fixed
    beat. The ship flies on at a steady speed from the start line, so it reaches the gate at a
    known moment: the beat is set so the boom has just come down flat by then, low enough to
    jump, with its swing down in plain sight as the ship comes up to it. None when the ship would
    get there before the beat has begun."""
    side = rng.choice([-1, 1])
    reach = seg["width"] - 0.25
    hinge = [seg["x"] + side * (seg["width"] / 2 - 0.12), seg["top"] + 0.3, z]
    swing = round(rng.uniform(0.95, 1.2) - 0.25 * d.t, 3)
    pause = round(rng.uniform(1.0, 1.3) - 0.3 * d.t, 3)
    # Seconds from the start line firing (the ship's nose reaching it) to the nose reaching the boom.
    arrival = (z - 0.15 - 0.5 - START_LINE_FACE) / d.speed
    # After its start delay the boom folds down and straight back up, then keeps the beat
    # pause (up), down, pause (down), up. Aim for the middle of a pause with the boom down.
    period = 2 * swing + 2 * pause
    first_down_pause = 2 * swing + pause + swing + pause / 2
    if arrival < first_down_pause + 0.1:
        return None  # too near the start line for the beat to have begun
    delay = (arrival - first_down_pause) % period
    if delay < 0.1:
        delay += period
    return [{"name": "Gate", "position": r3(hinge),
             "components": [{"type": "AudioSource"},
                            {"type": "OscillateRotationFixed", "rotationAxis": [0, 0, 1],
                             "rotationAngle": 90 * side, "duration": round(2 * swing, 3),
                             "useStartDelay": True, "startDelay": round(delay, 3),
                             "delayBetweenOscillations": pause, "swooshClip": "swoosh"}],
             "children": [banded(box("Boom", [0, reach / 2, 0], [0.22, reach, 0.3], style["hazard"], layer="Wall"),
                                 1, bands_for(reach)),
                          {"name": "Knuckle", "scale": [0.34, 0.34, 0.4],
                           "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "pattern_dark"}]}]}]


def sweeper(seg, d, style, rng, z):
    """A low bar spinning flat over the floor about its middle: jump it as it comes round."""
    length = min(seg["width"] - 0.3, 3.4)
    speed = rng.choice([-1, 1]) * rng.uniform(45, 60 + 40 * d.t)
    spinner = {"type": "RotationScript", "rotationAxis": "Y", "rotationSpeed": round(speed, 3)}
    if rng.random() < 0.5:
        spinner.update({"enableStartDelay": True, "startDelay": round(rng.uniform(0.3, 1.0), 3)})
    return [{"name": "Sweeper", "position": r3([seg["x"], seg["top"] + 0.28, z]),
             "rotation": r3([0, rng.uniform(0, 180), 0]),
             "components": [spinner],
             "children": [banded(box("Bar", [0, 0, 0], [length, 0.22, 0.26], style["hazard"], layer="Wall"),
                                 0, bands_for(length)),
                          {"name": "Hub", "scale": [0.3, 0.3, 0.3],
                           "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                                           "material": "pattern_dark"}]}]}]


def hammer(seg, d, style, rng, z):
    """A heavy head on a glowing tether swinging side to side across the floor; dodge it, or
    jump it as it passes low through the middle."""
    angle = 50
    duration = round(rng.uniform(2.6, 3.4) - 0.6 * d.t, 3)
    return [{"name": "Hammer", "position": r3([seg["x"], seg["top"] + 2.9, z]), "rotation": [0, 0, -angle],
             "components": [{"type": "AudioSource"},
                            {"type": "OscillateRotation", "rotationAxis": [0, 0, 1], "rotationAngle": 2 * angle,
                             "duration": duration, "useRandomDelay": True, "maxRandomDelay": round(duration / 2, 3),
                             "swooshClip": "swoosh"}],
             "children": [{"name": "Tether", "position": [0, -1.2, 0], "scale": [0.06, 2.4, 0.06],
                           "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": style["edge"]}]},
                          banded(box("Head", [0, -2.45, 0], [0.8, 0.6, 0.5], style["hazard"], layer="Wall"), 0, 3),
                          {"name": "Pivot", "scale": [0.3, 0.3, 0.3],
                           "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "pattern_dark"}]}]}]


def obstacles(d, segments, style, rng, spots):
    """Moving obstacles on the floors without a wall: gates from the middle of the first galaxy,
    spinning bars from its end, swinging hammers from the second, more of them as the levels go
    on, taking turns so one level mixes its kinds. Each stands at least 2.5 units from its
    floor's ends, and a jump's length further in on a floor the ship jumps onto, so there is
    floor to land on and to jump from again. Where each stands goes into `spots`, as (floor, z)."""
    kinds = []
    if d.t >= 0.12:
        kinds.append(gate)
    if d.t >= 0.22:
        kinds.append(sweeper)
    if d.galaxy >= 1:
        kinds.append(hammer)
    if not kinds:
        return []
    chance = 0.25 + 0.6 * d.t
    budget = 1 + d.level // 3 + d.galaxy
    turn = rng.randrange(len(kinds))
    nodes = []
    for prev, seg in zip(segments, segments[1:-1]):
        # A ship that jumped or dropped onto this floor needs to land and take off again before an obstacle.
        jumped_on = seg["z0"] - prev["z1"] > 0.05 or abs(seg["top"] - prev["top"]) > 0.05
        start = seg["z0"] + (d.speed * airtime_to(0.0) + 1.2 if jumped_on else 2.5)
        # Nor on a floor the ship must steer onto, sharing little with the one before: one thing
        # at a time.
        shared = min(prev["x"] + prev["width"] / 2, seg["x"] + seg["width"] / 2) - max(
            prev["x"] - prev["width"] / 2, seg["x"] - seg["width"] / 2)
        if budget == 0 or seg["wall"] or shared < 1.6 or seg["z1"] - 2.5 - start < 0.5 or seg["width"] < 2.2:
            continue
        if rng.random() >= chance:
            continue
        z = rng.uniform(start, seg["z1"] - 2.5)
        for attempt in range(len(kinds)):
            placed = kinds[turn % len(kinds)](seg, d, style, rng, z)
            turn += 1
            if placed:
                break
        if not placed:
            continue
        for node in placed:
            node["name"] += str(len(nodes))
            nodes.append(node)
        budget -= 1
        spots.append((seg, z))
    return nodes


CRYSTAL_SIZE = 0.7  # the pickup's trigger, a cube


def crystal_node(n, position):
    """A crystal to pick up: a glowing double cone turning in a trigger the ship collects it by."""
    gem = [{"name": "Top", "position": [0, 0.17, 0], "scale": [0.42, 0.34, 0.42],
            "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "crystal"}]},
           {"name": "Bottom", "position": [0, -0.17, 0], "rotation": [180, 0, 0], "scale": [0.42, 0.34, 0.42],
            "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "crystal"}]}]
    burst = {"name": "Burst", "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "burstCount": 24, "emissionRate": 0, "lifetime": 0.6,
         "speed": 3.0, "size": 0.12, "colorOverLife": ["#ffffff", "#ff8af0", "#ff4ae000"], "looping": False}]}
    return {"name": f"Crystal{n}", "position": r3(position),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [CRYSTAL_SIZE] * 3},
                           {"type": "Crystal", "pickupClip": "pickup"}],
            "children": [{"name": "Gem", "components": [{"type": "RotationScript", "rotationAxis": "Y",
                                                          "rotationSpeed": 120}], "children": gem}, burst]}


def crystals(d, segments, spots, rng):
    """The level's crystals, each off the line a careful flight takes: over the middle of a gap
    the ship must jump, where a jump taken late (as late as the floor allows) passes; near a
    floor's edge; just past a moving obstacle. The ship's body rides 0.25 above its place."""
    places = []
    for a, b in zip(segments, segments[1:]):
        gap = b["z0"] - a["z1"]
        if gap < 1.2 or b["top"] != a["top"]:
            continue
        lo = max(a["x"] - a["width"] / 2, b["x"] - b["width"] / 2)
        hi = min(a["x"] + a["width"] / 2, b["x"] + b["width"] / 2)
        z = a["z1"] + gap / 2
        t = (z - (a["z1"] - 0.2)) / d.speed
        places.append(((lo + hi) / 2, a["top"] + JUMP_SPEED * t - GRAVITY * t * t / 2 + 0.25, z))
    busy = {id(seg) for seg, _ in spots}
    for prev, seg in zip(segments[1:-2], segments[2:-1]):
        length = seg["z1"] - seg["z0"]
        # Not on a floor the ship drops onto: it comes down too late to steer out to the edge.
        if seg["wall"] or id(seg) in busy or seg["top"] != prev["top"] or length < 6.0 or rng.random() > 0.5:
            continue
        side = rng.choice([-1, 1])
        places.append((seg["x"] + side * (seg["width"] / 2 - 0.75), seg["top"] + 0.25, seg["z0"] + length / 2))
    for seg, z in spots:
        if z + 2.2 < seg["z1"] - 1.5:
            places.append((seg["x"] + rng.choice([-1, 1]) * 0.5, seg["top"] + 0.25, z + 2.2))
    places.sort(key=lambda p: p[2])
    return [crystal_node(n, p) for n, p in enumerate(places)]


def level_node(galaxy, level, rng):
    d = Difficulty(galaxy, level)
    style = GALAXIES[galaxy]
    for attempt in range(50):
        segments = make_segments(d, rng)
        problem = check_reachable(d, segments)
        if problem is None:
            break
    else:
        raise SystemExit(f"galaxy {galaxy} level {level}: {problem}")
    children = [{"name": "StartLine", "position": [0, 1.0, START_LINE_FACE + 0.25],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [10, 3, 0.5]},
                                {"type": "StartTrigger"}]}]
    children += decorations(d, segments, style, rng)
    # Obstacles draw from their own numbers, so adding kinds leaves the floors where they were.
    spots = []
    children += obstacles(d, segments, style, random.Random(7000 + galaxy * 100 + level), spots)
    # Crystals draw from their own numbers too, so the track stays as it is without them.
    children += crystals(d, segments, spots, random.Random(9000 + galaxy * 100 + level))
    for i, seg in enumerate(segments):
        children += floor_nodes(i, seg, style)
        wall = seg["wall"]
        if wall:
            moving = "slide" in wall
            node = box(f"Wall{i}", [wall["x"], seg["top"] + WALL_HEIGHT / 2, wall["z"]],
                       [wall["width"], WALL_HEIGHT, wall["depth"]], style["hazard" if moving else "wall"], layer="Wall")
            if not moving:
                capped(node)
            else:
                banded(node, 0, bands_for(wall["width"]))
                node["components"] += [{"type": "AudioSource"},
                                       {"type": "OscillatePosition", "moveAxis": [1, 0, 0],
                                        "moveDistance": round(wall["slide"]["distance"], 3),
                                        "duration": round(wall["slide"]["duration"], 3),
                                        "useRandomDelay": True, "maxRandomDelay": 1.0, "swooshClip": "swoosh"}]
            children.append(node)
        if seg.get("finish"):
            children.append(finish_node(seg, style, rng))
    return {"name": f"Level{level + 1}", "children": children}


def asteroid_field(rng, count, spread, material):
    rocks = []
    for i in range(count):
        pos = [rng.uniform(-spread, spread), rng.uniform(-25, 15), rng.uniform(-20, 190)]
        if abs(pos[0]) < 12 and pos[1] > -12:
            pos[0] += math.copysign(14, pos[0] if pos[0] else 1)
        s = rng.uniform(0.6, 3.2)
        rocks.append({"name": f"Rock{i}", "position": r3(pos),
                      "rotation": r3([rng.uniform(0, 360), rng.uniform(0, 360), rng.uniform(0, 360)]),
                      "scale": r3([s, s * rng.uniform(0.6, 1.0), s * rng.uniform(0.7, 1.1)]),
                      "components": [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 7},
                                      "material": material}]})
    return rocks


def galaxy_environment(galaxy, rng):
    themes = [
        {"planet": "g0_planet", "ring": "g0_ring", "rock": "g0_rock", "planetPos": [-60, 25, 170], "planetSize": 38},
        {"planet": "g1_planet", "ring": "g1_ring", "rock": "g1_rock", "planetPos": [70, 10, 190], "planetSize": 46},
        {"planet": "g2_planet", "ring": "g2_ring", "rock": "g2_rock", "planetPos": [0, 45, 220], "planetSize": 60},
    ]
    th = themes[galaxy]
    size = th["planetSize"]
    children = [
        {"name": "Planet", "position": th["planetPos"], "scale": [size, size, size],
         "components": [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 24}, "material": th["planet"]}]},
        {"name": "PlanetRing", "position": th["planetPos"], "rotation": [70, 20, 10],
         "scale": r3([size * 0.9, size * 0.9, size * 0.9]),
         "components": [{"type": "MeshRenderer", "mesh": {"shape": "torus", "segments": 48, "tube": 0.08},
                         "material": th["ring"]}]},
    ]
    children += asteroid_field(rng, 24 + 8 * galaxy, 45, th["rock"])
    return {"name": f"Galaxy{galaxy}Surroundings", "children": children}


def main():
    out = Output.from_args()
    palette.check({f"{ship['name']} {name}": hex_colour for ship in SHIPS for name, hex_colour in ship["colors"]})
    materials_path = os.path.join(ROOT, "assets", "materials.json")
    with open(materials_path) as f:
        materials = json.load(f)
    materials.update(palette.materials())
    out.write_text(materials_path, dumps(materials))
    for g in range(3):
        out.write(os.path.join(GALAXY_DIR, f"g{g}_surroundings.json"), galaxy_environment(g, random.Random(1000 + g)))
        for l in range(10):
            out.write(os.path.join(LEVEL_DIR, f"g{g}_l{l}.json"), level_node(g, l, random.Random(g * 100 + l)))
    # The same crystal for the endless run, which lays its own copies.
    crystal = crystal_node(0, [0, 0, 0])
    crystal["name"] = "Crystal"
    out.write(os.path.join(ROOT, "assets", "templates", "pickups", "crystal.json"), crystal)
    return out.finish("run tools/levelgen/generate_levels.py")

if __name__ == "__main__":
    sys.exit(main())
