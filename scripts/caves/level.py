"""What both caves share: the creature, the HUD with its screens, and writing the scene file."""
import copy
import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
# Tints over the rock and soil materials (white would show them as made).
CAVE_LOOK = [
    {"floor": "#9c8c78", "wall": "#a89884", "ceiling": "#8a7e70",
     "rocks": ["#a09080", "#b4a48e", "#948676", "#bcae98"]},
    {"floor": "#867e74", "wall": "#8e8a84", "ceiling": "#76726c",
     "rocks": ["#8a8680", "#9c968c", "#7e7a74", "#a49e94"]},
]


def strip_comments(text):
    return re.sub(r'//[^\n"]*$|/\*.*?\*/', "", text, flags=re.M | re.S)


def maze_object(name):
    """An object of the maze's scene, as a starting point (the creature's five looks)."""
    scene = json.loads(strip_comments((ROOT / "content/scenes/labirent.json").read_text()))
    return copy.deepcopy(next(o for o in scene["objects"] if o["name"] == name))


def creature(position, targets, radius):
    c = maze_object("Slenderman")
    c["position"] = position
    t = next(comp for comp in c["components"] if comp["type"] == "takipsl3")
    for i in range(6):
        t["Target" if i == 0 else f"Target{i + 1}"] = f"/Patrol/Target{i + 1}"
    t["mesafe2"] = radius
    # Each look breathes while it is the one shown; the level's sound bank names them.
    looks = {child["name"]: child for child in c["children"]}
    for k in range(5):
        look = looks[f"Look{k + 1}"]
        look.setdefault("children", []).append(
            {"name": "Breath", "components": [{"type": "AudioSource", "clip": "creature_breath",
             "loop": True, "playOnLoad": True, "spatialBlend": 1, "maxDistance": 10}]})
    patrol = {"name": "Patrol", "children": [
        {"name": f"Target{i + 1}", "position": [p[0], 0.0, p[1]]} for i, p in enumerate(targets)]}
    return [patrol, c]


def text(name, rect, words, size=30, color="#d8d0c0", active=True):
    o = {"name": name, "rect": rect,
         "components": [{"type": "Text", "text": words, "fontSize": size, "color": color,
                         "alignment": "center"}]}
    if not active:
        o["active"] = False
    return o


def write(path, header, scene):
    body = json.dumps(scene, indent=1, ensure_ascii=False)
    # Layout rows one a line, the rest compact enough to read.
    Path(path).write_text("".join(f"// {line}\n" for line in header) + body + "\n")


def write_cave(name, header, scene, commands):
    """Writes content/scenes/NAME.json and, for its playthrough script, the walk to /tmp."""
    write(ROOT / f"content/scenes/{name}.json", header, scene)
    Path(f"/tmp/{name}_walk.txt").write_text("\n".join(commands) + "\n")
