# Rewrites the diller component of a scene (usage: gen_diller.py content/scenes/menu.json) from
# the translation table in tr.py: every Text or RichText whose English text has a row there is
# listed with its seven translations. Add a row to tr.py when you add or reword a text.
# The texts of a level's shared prefabs (HUD, screens) are found through its prefab pieces, and
# their rows are the caves' table, which the cave generator uses for the same pieces.
import sys, json, re, os
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "caves"))
from tr import T
from words import W
T = {**W, **T}
p = sys.argv[1]
content = os.path.dirname(os.path.dirname(os.path.abspath(p)))
src = open(p).read()
def load(path):
    return json.loads(re.sub(r'^\s*//.*$', '', open(path).read(), flags=re.M))
d = json.loads(re.sub(r'^\s*//.*$', '', src, flags=re.M))
def expand(o):
    """The object as loaded: its prefab's piece with the scene's overrides on top."""
    if "prefab" not in o:
        return o
    base = expand(load(os.path.join(content, o["prefab"])))
    return merge(base, {k: v for k, v in o.items() if k != "prefab"})
def merge(base, over):
    out = dict(base)
    for k, v in over.items():
        if k == "children":
            kids = {c["name"]: c for c in base.get("children", [])}
            order = [c["name"] for c in base.get("children", [])]
            for c in v:
                if c["name"] in kids:
                    kids[c["name"]] = merge(expand(kids[c["name"]]), c)
                else:
                    kids[c["name"]] = c; order.append(c["name"])
            out["children"] = [kids[n] for n in order]
        elif k == "components":
            comps = [dict(c) for c in base.get("components", [])]
            for c in v:
                same = [b for b in comps if b.get("type") == c.get("type")]
                if same:
                    same[0].update(c)
                else:
                    comps.append(c)
            out["components"] = comps
        else:
            out[k] = v
    return out
paths, eng = [], []
def walk(o, path):
    o = expand(o)
    q = path + "/" + o["name"]
    for c in o.get("components", []):
        if c.get("type") in ("Text", "RichText") and c.get("text", "") in T:
            paths.append(q); eng.append(c["text"])
    for ch in o.get("children", []): walk(ch, q)
for o in d["objects"]: walk(o, "")
def lst(name, vals):
    return '          "%s": [\n' % name + ",\n".join("            " + json.dumps(v, ensure_ascii=False) for v in vals) + "\n          ]"
parts = [lst("textler", paths), lst("english", eng)]
for i, n in enumerate(["turkish", "russian", "hintce", "arabian", "spanish", "portugal"]):
    parts.append(lst(n, [T[e][i] for e in eng]))
comp = '        {\n          "type": "diller",\n' + ",\n".join(parts) + "\n        }"
# replace an existing diller component or add one after appreview2 (a level: after its pause
# screen's component on the canvas)
m = re.search(r'        \{\n          "type": "diller",\n.*?\n        \}', src, flags=re.S)
if m:
    src = src[:m.start()] + comp + src[m.end():]
else:
    anchors = ['        {"type": "appreview2"}',
               '        {"type": "durdurma", "l": "durdurmaui", "loadingekran": "loadingekran"}']
    k = [a for a in anchors if src.count(a) == 1][0]
    src = src.replace(k, k + ",\n" + comp)
open(p, "w").write(src)
print(len(paths), "texts")
