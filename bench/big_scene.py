#!/usr/bin/env python3
"""Writes a copy of the game that can load a generated scene of a given size, for measuring
what loading a scene costs in memory against its size.

  big_scene.py GAME ASSETS OUT MEGABYTES...

OUT/bin/quorvel is GAME, OUT/assets a copy of ASSETS whose build list also names a scene
"BigN" per size: N megabytes of compact JSON made of copies of the main menu's decorated galaxy
(a deep tree of objects with meshes and materials, as real scenes hold)."""
import json
import pathlib
import shutil
import sys

game, assets, out = sys.argv[1:4]
sizes = [int(n) for n in sys.argv[4:]]
out = pathlib.Path(out)
shutil.rmtree(out, ignore_errors=True)
(out / "bin").mkdir(parents=True)
shutil.copy(game, out / "bin" / "quorvel")
shutil.copytree(assets, out / "assets")
scenes = out / "assets" / "scenes"
menu = json.loads((scenes / "Menu.json").read_text())
tree = next(o for o in menu["objects"] if o.get("name") == "HoveringGalaxy")
tree["components"] = []  # the objects, not the menu's behaviour
unit = json.dumps(tree, separators=(",", ":"))
build = json.loads((scenes / "build.json").read_text())
for mb in sizes:
    copies = [json.loads(unit) for _ in range(mb * 1_000_000 // len(unit))]
    for i, copy in enumerate(copies):
        copy["name"] = "Galaxy%d" % i
    (scenes / ("Big%d.json" % mb)).write_text(json.dumps({"objects": copies}, separators=(",", ":")))
    build["scenes"].append("Big%d" % mb)
(scenes / "build.json").write_text(json.dumps(build))
