# Rewrites the caption texts of the HUD (usage: gen_captions.py content/prefabs/hud.json) from
# the translation table in tr.py: the Captions component's "english" list, one line, gives
# the rows; the six other languages' lists are written beside it. Add a row to tr.py when you
# add or reword a caption.
import sys, json, re
sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from tr import T
p = sys.argv[1]
src = open(p).read()
m = re.search(r'^(\s*)"english": (\[.*\]),?$', src, flags=re.M)
assert m, "no one-line english list"
indent, eng = m.group(1), json.loads(m.group(2))
missing = [e for e in eng if e not in T]
assert not missing, "no translation for %s" % missing
# drop any language lists written before, then write them after the english one
src = re.sub(r'\n\s*"(turkish|russian|hintce|arabian|spanish|portugal)": \[.*\],?$', '', src, flags=re.M)
m = re.search(r'^(\s*)"english": (\[.*\]),?$', src, flags=re.M)
names = ["turkish", "russian", "hintce", "arabian", "spanish", "portugal"]
lines = ['%s"english": %s,' % (indent, json.dumps(eng, ensure_ascii=False))]
for i, n in enumerate(names):
    lines.append('%s"%s": %s%s' % (indent, n, json.dumps([T[e][i] for e in eng], ensure_ascii=False),
                                   "," if i < len(names) - 1 or src[m.end():].lstrip().startswith('"') else ""))
src = src[:m.start()] + "\n".join(lines) + src[m.end():]
open(p, "w").write(src)
print(len(eng), "captions")
