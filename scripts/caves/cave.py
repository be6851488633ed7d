"""Drawing a cave: chambers and winding passages rasterised onto a grid of 1 m cells.

The grid becomes a scene layout (rock where a cell borders open floor), ceiling slabs at each
cell's height, and loose rocks along the chambers' walls. A cave is described in the level's
own script (magara.py, magara2.py), which also places the level's objects.
"""
import math
import random


class Cave:
    def __init__(self, width, depth, seed):
        self.w, self.d = width, depth
        self.open = [[False] * width for _ in range(depth)]  # [z][x]
        self.ceil = [[0.0] * width for _ in range(depth)]
        self.rng = random.Random(seed)
        self.route = []  # points a player walks through, in order
        self.keep_clear = []  # (x, z, r): no loose rock there

    def _carve(self, x, z, ceiling):
        xi, zi = int(math.floor(x)), int(math.floor(z))
        if 1 <= xi < self.w - 1 and 1 <= zi < self.d - 1:
            self.open[zi][xi] = True
            self.ceil[zi][xi] = max(self.ceil[zi][xi], ceiling)

    def chamber(self, cx, cz, rx, rz, ceiling):
        """An irregular oval room: its edge wobbles by up to a fifth of its radius."""
        phases = [self.rng.uniform(0, 2 * math.pi) for _ in range(3)]
        for zi in range(self.d):
            for xi in range(self.w):
                dx, dz = xi + 0.5 - cx, zi + 0.5 - cz
                a = math.atan2(dz / rz, dx / rx)
                wob = 1 + 0.12 * math.sin(3 * a + phases[0]) + 0.08 * math.sin(5 * a + phases[1])
                if (dx / rx) ** 2 + (dz / rz) ** 2 <= wob * wob:
                    self._carve(xi + 0.5, zi + 0.5, ceiling)

    def passage(self, points, ceiling=3.4):
        """A passage through `points` [(x, z, width)], the width easing between them. No loose
        rock lies where it meets a chamber."""
        for x, z, w in (points[0], points[1], points[-2], points[-1]):
            self.keep_clear.append((x, z, w / 2 + 1.5))
        for (x0, z0, w0), (x1, z1, w1) in zip(points, points[1:]):
            n = max(2, int(math.hypot(x1 - x0, z1 - z0) * 4))
            for i in range(n + 1):
                t = i / n
                x, z, w = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, w0 + (w1 - w0) * t
                r = w / 2
                for zi in range(int(z - r) - 1, int(z + r) + 2):
                    for xi in range(int(x - r) - 1, int(x + r) + 2):
                        if math.hypot(xi + 0.5 - x, zi + 0.5 - z) <= r:
                            self._carve(xi + 0.5, zi + 0.5, ceiling)

    def rows(self):
        """The layout's rows, far side (+Z) first: '#' rock next to open floor, ' ' elsewhere."""
        out = []
        for zi in reversed(range(self.d)):
            row = ""
            for xi in range(self.w):
                if self.open[zi][xi]:
                    row += "."
                    continue
                near = any(
                    0 <= zi + dz < self.d and 0 <= xi + dx < self.w and self.open[zi + dz][xi + dx]
                    for dz in (-2, -1, 0, 1, 2) for dx in (-2, -1, 0, 1, 2))
                row += "#" if near else " "
            out.append(row)
        return out

    def ceiling_rows(self, height):
        """Rows of the ceiling slab at `height`: '#' over the open cells of that height."""
        out = []
        for zi in reversed(range(self.d)):
            out.append("".join("#" if self.open[zi][xi] and self.ceil[zi][xi] == height else " "
                               for xi in range(self.w)))
        return out

    def heights(self):
        return sorted({self.ceil[z][x] for z in range(self.d) for x in range(self.w) if self.open[z][x]})

    def _clear_of_route(self, x, z, margin):
        for (ax, az), (bx, bz) in zip(self.route, self.route[1:]):
            vx, vz = bx - ax, bz - az
            L2 = vx * vx + vz * vz or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * vx + (z - az) * vz) / L2))
            if math.hypot(ax + vx * t - x, az + vz * t - z) < margin:
                return False
        return all(math.hypot(x - kx, z - kz) >= kr for kx, kz, kr in self.keep_clear)

    def rocks(self, count, colors, margin=2.4):
        """Loose rocks and stalagmites against the walls, clear of the route a player takes."""
        out, tries = [], 0
        while len(out) < count and tries < count * 200:
            tries += 1
            xi, zi = self.rng.randrange(1, self.w - 1), self.rng.randrange(1, self.d - 1)
            # In the chambers only: a passage is left its whole width.
            if not self.open[zi][xi] or self.ceil[zi][xi] < 4.0:
                continue
            walls = sum(not self.open[zi + dz][xi + dx] for dz in (-1, 0, 1) for dx in (-1, 0, 1))
            if walls == 0:
                continue
            x, z = xi + 0.5, zi + 0.5
            if not self._clear_of_route(x, z, margin):
                continue
            tall = self.rng.random() < 0.3
            sx, sz = self.rng.uniform(0.6, 1.6), self.rng.uniform(0.6, 1.6)
            sy = self.rng.uniform(1.2, 2.6) if tall else self.rng.uniform(0.4, 1.2)
            if tall:
                sx, sz = sx * 0.5, sz * 0.5
            out.append({
                "name": f"Rock{len(out) + 1}",
                "position": [round(x, 2), round(sy / 2 - 0.05, 2), round(z, 2)],
                "rotation": [round(self.rng.uniform(-8, 8), 1), round(self.rng.uniform(0, 90), 1),
                             round(self.rng.uniform(-8, 8), 1)],
                "visual": {"type": "box", "color": self.rng.choice(colors), "model": "rock",
                           "material": "rock", "size": [round(sx, 2), round(sy, 2), round(sz, 2)]},
                "collider": {"type": "box", "size": [round(sx, 2), round(sy, 2), round(sz, 2)]},
            })
        return out

    def stalactites(self, count, color):
        """Points hanging from the chambers' ceilings: drawn only, out of a player's way."""
        out, tries = [], 0
        while len(out) < count and tries < count * 100:
            tries += 1
            xi, zi = self.rng.randrange(1, self.w - 1), self.rng.randrange(1, self.d - 1)
            if not self.open[zi][xi] or self.ceil[zi][xi] < 4.5:
                continue
            h = self.rng.uniform(0.5, 1.6)
            s = self.rng.uniform(0.15, 0.45)
            out.append({
                "name": f"Drip{len(out) + 1}",
                "position": [xi + 0.5, round(self.ceil[zi][xi] - h / 2, 2), zi + 0.5],
                # The rock model upside down: its broad foot on the ceiling, its point hanging.
                "rotation": [180, round(self.rng.uniform(0, 90), 1), 0],
                "visual": {"type": "box", "color": color, "model": "rock", "material": "rock",
                           "size": [round(s, 2), round(h, 2), round(s, 2)]},
            })
        return out


    def wall_rocks(self, count, colors, seed):
        """Boulders heaped against the walls, so the rock face is broken up rather than a
        row of flat blocks: drawn only, each inside a wall cell beside the floor, where no
        one walks. Their own random numbers leave the other placements as they were."""
        rng = random.Random(seed)
        edge = [(xi, zi) for zi in range(1, self.d - 1) for xi in range(1, self.w - 1)
                if not self.open[zi][xi] and any(self.open[zi + dz][xi + dx]
                                                 for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        rng.shuffle(edge)
        out = []
        for xi, zi in edge[:count]:
            # Leaning out of the wall towards the floor it borders.
            ox, oz = [(dx, dz) for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))
                      if self.open[zi + dz][xi + dx]][0]
            sx, sz = rng.uniform(1.0, 1.5), rng.uniform(1.0, 1.5)
            sy = rng.uniform(0.8, 2.8)
            out.append({
                "name": f"Heap{len(out) + 1}",
                "position": [round(xi + 0.5 + 0.35 * ox, 2), round(sy / 2 - 0.25, 2),
                             round(zi + 0.5 + 0.35 * oz, 2)],
                "rotation": [round(rng.uniform(-6, 6), 1), round(rng.uniform(0, 360), 1),
                             round(rng.uniform(-6, 6), 1)],
                "visual": {"type": "box", "color": rng.choice(colors), "model": "rock",
                           "material": "rock", "size": [round(sx, 2), round(sy, 2), round(sz, 2)]},
            })
        return out


def walk_commands(route, forward=4.5, accel_loss=0.0):
    """Joystick commands that walk a player facing +Z along `route` [(x, z)]: each leg held
    forward-and-sideways towards the next point, long enough at the forward speed."""
    cmds = []
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        dx, dz = bx - ax, bz - az
        L = math.hypot(dx, dz)
        if L < 0.05:
            continue
        ux, uz = dx / L, dz / L
        speed = forward if uz > 1e-3 else 3.0
        cmds.append(f"walk {ux:.4f} {uz:.4f} {max(0.05, (L + accel_loss) / speed):.2f}")
    return cmds
