"""Records a cave's playthrough walk against the real game: each leg of the joystick is worked
out from where the player really stands after the last one, so the script walks the route.

    python3 scripts/caves/record_walk.py magara HEAD.play OUT.play

HEAD.play holds the commands before the walk (the menu, the launch); the route comes from the
level's script (its `walk` and `turn_targets`).
"""
import importlib
import math
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BIN = ROOT / "build/debug/karanlik"


def where(lines):
    Path("/tmp/record_walk.play").write_text("\n".join(lines + ["print /Player"]) + "\n")
    out = subprocess.run([str(BIN), "run", "/tmp/record_walk.play"], capture_output=True, text=True,
                         cwd=ROOT).stdout
    m = re.findall(r"/Player active, tag \"karakter\", at (\S+) (\S+) (\S+)", out)
    if not m:
        sys.exit("no player:\n" + out[-2000:])
    x, _, z = map(float, m[-1])
    return x, z


def main():
    name, head, out = sys.argv[1:4]
    sys.argv = [name]
    mod = importlib.import_module(name)
    lines = Path(head).read_text().splitlines()
    doors = [f"/Doors/{d[0].capitalize() if d[0] != 'kapikodu' else 'Kapikodu'}" for d in mod.doors]
    heading, stops = (0.0, 1.0), 0
    for step in mod.walk[1:]:
        if isinstance(step[0], str):
            kind, arg = step
            if kind == "tap":
                lines += [f"tap {doors[arg]}", "wait 1.3"]
            else:
                lines.append(f"wait {arg}")
                x, z = where(lines)
                tx, tz = mod.turn_targets[stops]
                L = math.hypot(tx - x, tz - z)
                heading = ((tx - x) / L, (tz - z) / L)
                stops += 1
            continue
        x, z = where(lines)
        dx, dz = step[0] - x, step[1] - z
        L = math.hypot(dx, dz)
        if L < 0.3:
            continue
        ux, uz = dx / L, dz / L
        fx, fz = heading
        jx, jy = ux * fz - uz * fx, ux * fx + uz * fz
        speed = 4.5 if jy > 1e-3 else 3.0
        lines.append(f"walk {jx:.4f} {jy:.4f} {max(0.05, (L - 0.3) / speed):.2f}")
        print(lines[-1], file=sys.stderr)
    Path(out).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
