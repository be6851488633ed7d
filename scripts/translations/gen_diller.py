# Rewrites the diller component of a scene (usage: gen_diller.py content/scenes/menu.json) from
# the translation table in tr.py: every Text or RichText whose English text has a row there is
# listed with its seven translations. Add a row to tr.py when you add or reword a text.
import sys, json, re
sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from tr import T
p = sys.argv[1]
src = open(p).read()
d = json.loads(re.sub(r'^\s*//.*$', '', src, flags=re.M))
paths, eng = [], []
def walk(o, path):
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
# replace an existing diller component or add one after appreview2
m = re.search(r'        \{\n          "type": "diller",\n.*?\n        \}', src, flags=re.S)
if m:
    src = src[:m.start()] + comp + src[m.end():]
else:
    k = '        {"type": "appreview2"}'
    assert src.count(k) == 1
    src = src.replace(k, k + ",\n" + comp)
open(p, "w").write(src)
print(len(paths), "texts")
