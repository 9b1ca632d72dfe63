#!/usr/bin/env python3
"""The include graph of src/ between rooms (a folder of src/, or of src/platform/ for the engine):
no cycle between rooms, no include from the engine into the game, and the rooms below the display
module (core, input, render) never reach up into it. An include that breaks a rule names the file
and the line that made it."""

import collections
import os
import re
import sys
import unittest

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)

# The program itself (main.cpp and the list of the game's types) sits above every room.
PROGRAM = "(program)"
# Rooms the display module is a backend above: they never include it.
BELOW_DISPLAY = ("platform/core", "platform/input", "platform/render")
DISPLAY = "platform/display"


def room_of(path):
    """The room of a path relative to src/."""
    parts = path.split("/")
    if len(parts) == 1:
        return PROGRAM
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def read_arrows(src):
    """{(from room, to room): [(file, line), ...]} for every include between two rooms."""
    arrows = collections.defaultdict(list)
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if not os.path.exists(os.path.join(src, target)):
                    continue  # a system header, or one beside the file
                a, b = room_of(path), room_of(target)
                if a != b:
                    arrows[(a, b)].append((path, text.count("\n", 0, match.start()) + 1))
    return arrows


def cycles(edges):
    """The strongly connected groups of more than one room (each a sorted list), sorted."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return sorted(groups)


def problems(arrows):
    """What breaks the rules, one line each; empty when the graph is sound."""
    found = []

    def where(arrow):
        return ", ".join(f"{path}:{line}" for path, line in arrows[arrow])

    for a, b in sorted(arrows):
        if a.startswith("platform/") and not b.startswith("platform/"):
            found.append(f"the engine includes the game: {a} -> {b} ({where((a, b))})")
        if a in BELOW_DISPLAY and b == DISPLAY:
            found.append(f"a room below the display includes it: {a} -> {b} ({where((a, b))})")
    for group in cycles(set(arrows)):
        inside = [arrow for arrow in sorted(arrows) if arrow[0] in group and arrow[1] in group]
        found.append("a cycle between " + ", ".join(group) + ": " +
                     "; ".join(f"{a} -> {b} ({where((a, b))})" for a, b in inside))
    return found


class TheRulesCatchWhatTheyShould(unittest.TestCase):
    @staticmethod
    def arrows(*pairs):
        return {pair: [(f"{pair[0]}/File.cpp", 3)] for pair in pairs}

    def test_a_cycle_is_named_with_the_includes_that_close_it(self):
        found = problems(self.arrows(("play", "menus"), ("menus", "state"), ("state", "play"), ("menus", "platform/ui")))
        self.assertEqual(len(found), 1)
        self.assertIn("a cycle between menus, play, state", found[0])
        self.assertIn("state -> play (state/File.cpp:3)", found[0])
        self.assertNotIn("platform/ui", found[0])

    def test_the_engine_never_includes_the_game(self):
        found = problems(self.arrows(("platform/app", "records")))
        self.assertEqual(found, ["the engine includes the game: platform/app -> records (platform/app/File.cpp:3)"])

    def test_the_rooms_below_the_display_never_include_it(self):
        self.assertEqual(problems(self.arrows(("platform/display", "platform/input"), ("platform/app", DISPLAY))), [])
        for below in BELOW_DISPLAY:
            found = problems(self.arrows((below, DISPLAY)))
            self.assertEqual(len(found), 1)
            self.assertIn("below the display", found[0])

    def test_rooms_are_folders_of_src_and_of_the_engine(self):
        self.assertEqual(room_of("main.cpp"), PROGRAM)
        self.assertEqual(room_of("play/obstacles/Swing.h"), "play")
        self.assertEqual(room_of("platform/display/module/SdlGlWindow.cpp"), DISPLAY)


class TheGameKeepsTheRules(unittest.TestCase):
    def test_src_has_no_cycle_and_no_arrow_against_the_layers(self):
        self.assertEqual(problems(read_arrows(SRC)), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
