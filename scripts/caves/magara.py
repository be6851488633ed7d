"""Writes content/scenes/magara.json, the first cave, and the walk of its playthrough script.

    python3 scripts/caves/magara.py
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from cave import Cave  # noqa: E402
import level  # noqa: E402

cave = Cave(86, 72, seed="magara")
# Chambers: (x, z, radius x, radius z, ceiling)
rooms = {
    "Start": (8, 8, 5, 4, 4.0), "A": (23, 22, 7, 5, 5.5), "B": (11, 45, 6, 6, 5.0),
    "C": (34, 58, 9, 6, 6.5), "D": (59, 48, 7, 7, 5.5), "E": (67, 21, 6, 5, 4.5),
    "Exit": (75, 62, 4, 4, 4.0), "Grotto": (5, 62, 3, 3, 3.2)}
for cx, cz, rx, rz, h in rooms.values():
    cave.chamber(cx, cz, rx, rz, h)
# Passages: points (x, z, width); a door stands at each narrow point named in `doors`.
passages = [
    [(11, 10, 3.2), (15, 13, 2.6), (17, 17, 3.4), (19, 19, 3.6)],
    [(18, 26, 3.2), (15, 30, 2.6), (13, 34, 3.0), (12, 39, 3.4)],
    [(15, 49, 3.2), (19, 53, 2.6), (24, 56, 3.6), (27, 57, 3.6)],
    [(42, 56, 3.4), (46, 53, 2.6), (50, 50, 3.2), (52, 49, 3.2)],
    [(59, 41, 3.2), (62, 36, 2.6), (64, 31, 3.0), (65, 27, 3.4)],
    [(72, 23, 3.2), (75, 27, 2.6), (78, 34, 3.0), (79, 42, 3.4), (78, 50, 2.6), (76, 57, 3.0)],
    [(29, 21, 3.0), (36, 17, 2.6), (44, 15, 3.2), (52, 17, 2.6), (61, 20, 3.0)],
    [(8, 49, 2.8), (6, 54, 2.6), (5, 59, 2.8)],
]
# Each passage runs on into the chambers at its ends, so it opens into them.
ends = [("Start", "A"), ("A", "B"), ("B", "C"), ("C", "D"), ("D", "E"), ("E", "Exit"), ("A", "E"),
        ("B", "Grotto")]
for p, (a, b) in zip(passages, ends):
    p.insert(0, (rooms[a][0], rooms[a][1], p[0][2]))
    p.append((rooms[b][0], rooms[b][1], p[-1][2]))
for i, p in enumerate(passages):
    cave.passage(p, ceiling=[3.4, 3.8, 3.4][i % 3])
# (component, passage, point)
doors = [("kapikodu", 0, 2), ("kapi2", 1, 2), ("kapi3", 2, 2), ("kapi4", 3, 2), ("kapi5", 4, 2),
         ("kapi6", 5, 2), ("kapi7", 5, 5), ("kapi8", 6, 2), ("kapi9", 6, 4), ("kapi10", 7, 2)]

keys = {  # name: (tag, x, z)
    "Key1": ("a1", 26, 24), "Key2": ("anahtar", 9, 46), "Key3": ("anahtardonme", 36, 60),
    "Key4": ("anahtar", 61, 50), "Key5": ("anahtar", 68, 19)}
exit_door = (75, 65.6)
start = (6.0, 6.0)
# The walk: points, door taps ("tap", door index) and stops where a scare turns the view
# ("stop", seconds) -- the view is then where the scare turned it.
walk = [start, (11, 10), ("tap", 0), (15, 13), (17, 17), (20, 20), (26, 24), (21, 25), (18, 26),
        ("tap", 1), (15, 30), (13, 34), (13, 36), (12, 39), (9, 46), (13, 48), (15, 49),
        ("tap", 2), (19, 53), (24, 56), (28, 57), (36, 60), ("stop", 1.3), (40, 57), (42, 56),
        ("tap", 3), (46, 53), (50, 50), ("stop", 1.3), (53, 49), (61, 50), (60, 43), (59, 41),
        ("tap", 4), (62, 36), (64, 31), (65, 27), (68, 19), (70, 22), (72, 23), ("tap", 5),
        (75, 27), (78, 34), (79, 42), ("tap", 6), (78, 50), (76, 57), (75, 62), (75, 63.6)]
# Where the two look-at scares turn the view: their figures' heads.
turn_targets = [(29, 57.5), (46, 53)]
scares = {"anahtarkup": (13, 35.5), "kapiaralik": (50, 50)}
figures = {  # what each scare shows, where, and what it faces
    "anahtar1kupu": ((20, 25), (26, 24)), "anahtarkupuslender": ((12, 42), (13, 35)),
    "anahtardonmeslender": ((29, 57.5), (36, 60)), "slenderkapiaralik": ((46, 53), (50, 50))}
# The creature prowls the side tunnel between its two doors, until a player opens one.
patrol = [(38, 16.5), (44, 15), (49, 16.5), (41, 15.5), (46, 15.5), (40, 16)]
creature_at = (44, 15)
for p in walk:
    if isinstance(p[0], (int, float)):
        cave.route.append(p)
for _, x, z in keys.values():
    cave.keep_clear.append((x, z, 2.5))
for x, z in patrol:
    cave.keep_clear.append((x, z, 1.5))

sys.path.insert(0, str(Path(__file__).parent))
import build  # noqa: E402

scene, commands = build.level_scene(
    cave, name="magara", doors=doors, passages=passages, keys=keys, exit_door=exit_door,
    start=start, walk=walk, scares=scares, figures=figures, patrol=patrol,
    creature_at=creature_at, turn_targets=turn_targets,
    card_view=((18.5, 18.5), 59, 5),
    lamps=[(5, 10, "#5a8cff"), (27, 19, "#60c0ff"), (14, 48, "#5aff9a"), (30, 62, "#80a0ff"), (38, 55, "#60c0ff"), (62, 52, "#5aff9a"), (70, 18, "#80a0ff"), (72, 63, "#60c0ff")],
    settings={"ambient": "#0e0c0c", "fogColor": "#020203",
                                       "fogDensity": 0.07, "background": "#000000",
                                       "music": "cave_wind", "navCellSize": 0.3})
if __name__ == "__main__":
    level.write_cave("magara", [
    "The first cave: five keys among winding rock passages and chambers, ten doors on the way,",
    "the creature in the side tunnel. Written by scripts/caves/magara.py: change the cave there",
    "and run it again."], scene, commands)
