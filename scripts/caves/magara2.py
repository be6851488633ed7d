"""Writes content/scenes/magara2.json, the second, deeper cave, and the walk of its playthrough.

    python3 scripts/caves/magara2.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from cave import Cave  # noqa: E402
import build  # noqa: E402
import level  # noqa: E402

cave = Cave(90, 80, seed="magara2")
rooms = [(8, 70, 5, 4, 3.6), (24, 62, 6, 5, 5.0), (44, 70, 7, 5, 6.0), (62, 58, 8, 7, 7.0),
         (40, 40, 7, 6, 5.0), (16, 30, 6, 7, 5.5), (34, 12, 8, 5, 6.0), (62, 20, 6, 6, 5.0),
         (82, 10, 4, 4, 4.0), (76, 44, 4, 5, 4.0)]
for cx, cz, rx, rz, h in rooms:
    cave.chamber(cx, cz, rx, rz, h)
passages = [
    [(12, 68, 3.0), (17, 65, 2.6), (20, 63, 3.2)],
    [(29, 64, 3.0), (34, 68, 2.6), (38, 70, 3.2)],
    [(51, 68, 3.2), (55, 64, 2.6), (57, 61, 3.2)],
    [(56, 52, 3.0), (50, 47, 2.6), (46, 43, 3.2)],
    [(34, 38, 3.0), (27, 35, 2.6), (21, 32, 3.2)],
    [(18, 23, 3.0), (23, 17, 2.6), (28, 13, 3.2)],
    [(42, 13, 3.2), (49, 15, 2.6), (56, 18, 3.2)],
    [(68, 17, 3.0), (74, 13, 2.6), (79, 11, 3.0)],
    [(69, 54, 3.8), (72, 50, 3.8), (75, 45, 3.6)],
]
# Each passage runs on into the chambers at its ends, so it opens into them.
ends = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 7), (7, 8), (3, 9)]
for p, (a, b) in zip(passages, ends):
    p.insert(0, (rooms[a][0], rooms[a][1], p[0][2]))
    p.append((rooms[b][0], rooms[b][1], p[-1][2]))
for i, p in enumerate(passages):
    cave.passage(p, ceiling=[3.2, 3.6, 3.2][i % 3])
doors = [(f"ma2kapi{n + 1}", n, 2) for n in range(8)]
keys = {"Key1": ("anahtar", 26, 60), "Key2": ("anahtarjump", 47, 72), "Key3": ("anahtar", 42, 37),
        "Key4": ("anahtar", 14, 28), "Key5": ("anahtar", 64, 23)}
scares = {"jump1": (22, 62), "jump3": (42, 68), "jump4": (60, 60), "ma2glitch": (48, 45),
          "jump5": (38, 42), "jump6acma": (30, 36.5), "jump6kapama": (19, 31), "jump7": (33, 12)}
figures = {"slender1": ((28, 65), (22, 62)), "slender2": ((50, 74.5), (47, 72)),
           "slender3": ((67, 55), (60, 60)), "slender4": ((44, 45), (38, 42)),
           "slender5": ((24, 34), (30, 36.5)), "slender6_1": ((38, 8.5), (33, 12))}
walk = [(8, 72), (12, 68), ("tap", 0), (17, 65), (20, 63), (22, 62), (26, 60), (29, 64), ("tap", 1),
        (34, 68), (38, 70), (42, 68), (47, 72), ("stop", 1.3), (51, 68), ("tap", 2), (55, 64), (57, 61),
        (60, 60), ("stop", 1.8), (58, 55), (56, 52), ("tap", 3), (50, 47), (48, 45), (46, 43), (38, 42),
        ("stop", 1.8), (42, 37), (34, 38), ("tap", 4), (30, 36.5), (27, 35), (21, 32), (19, 31), (14, 28),
        (18, 23), ("tap", 5), (23, 17), (28, 13), (33, 12), ("stop", 1.8), (42, 13), ("tap", 6), (49, 15),
        (56, 18), (64, 23), (68, 17), ("tap", 7), (74, 13), (79, 11), (82, 8.4)]
turn_targets = [(50, 74.5), (67, 55), (44, 45), (38, 8.5)]
# The creature keeps to the side chamber off the great hall, until it hears the player.
patrol = [(76, 44), (78, 46), (74, 42), (75, 47), (73, 49), (77, 43)]
for p in walk:
    if isinstance(p[0], (int, float)):
        cave.route.append(p)
for _, x, z in keys.values():
    cave.keep_clear.append((x, z, 2.5))

figure_heads = {n: f"/Scares/{n}/Head" for n in figures}
jump = {"slender1": "/Scares/slender1", "slender2": "/Scares/slender2", "slender3": "/Scares/slender3",
        "slender4": "/Scares/slender4", "slender5": "/Scares/slender5", "slender6_1": "/Scares/slender6_1",
        "jump3_tugla": "/Scares/Brick", "slender2transform": figure_heads["slender2"],
        "slender3transform": figure_heads["slender3"], "slender4transform": figure_heads["slender4"],
        "slender6transform": figure_heads["slender6_1"], "glitch1": "/Canvas/Glitch"}
scene, commands = build.level_scene(
    cave, name="magara2", doors=doors, passages=passages, keys=keys, exit_door=(82, 6.6),
    start=(8, 72), walk=walk, scares=scares, figures=figures, patrol=patrol, creature_at=(76, 44),
    turn_targets=turn_targets, second=True, jump=jump,
    card_view=((60.5, 56.5), 38, 4),
    lamps=[(6, 68, "#5a8cff"), (44, 74, "#60c0ff"), (66, 63, "#ff6a5a"), (40, 36, "#5aff9a"),
           (12, 33, "#80a0ff"), (30, 9, "#60c0ff"), (60, 16, "#5aff9a"), (84, 12, "#80a0ff")],
    settings={"ambient": "#0a0a0c", "fogColor": "#010102", "fogDensity": 0.09, "background": "#000000",
              "music": "cave_deep", "navCellSize": 0.3})
objs = scene["objects"]
scares_obj = next(o for o in objs if o["name"] == "Scares")
scares_obj["children"].append({"name": "Brick", "active": False, "position": [41, 0.15, 69.5],
                               "rotation": [0, 25, 8],
                               "visual": {"type": "box", "color": "#6a3a2a", "size": [0.5, 0.25, 0.25]}})
canvas = next(o for o in objs if o["name"] == "Canvas")
canvas["children"].insert(1, {"name": "Glitch", "active": False, "rect": {"stretch": True},
                              "components": [{"type": "GlitchOverlay", "strength": 0.8},
                                             {"type": "Image", "color": "#ff00ff18", "raycastTarget": False}]})
if __name__ == "__main__":
    level.write_cave("magara2", [
    "The second, deeper cave: five keys, eight doors, the scares of ma2jump along the way and the",
    "exit door that is also the level's controller. Written by scripts/caves/magara2.py: change",
    "the cave there and run it again."], scene, commands)
