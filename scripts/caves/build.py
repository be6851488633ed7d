"""Builds a cave level's scene from its drawn cave and the placements of its script."""
import math

import level


def _dir(points, i):
    a = points[max(i - 1, 0)]
    b = points[min(i + 1, len(points) - 1)]
    dx, dz = b[0] - a[0], b[1] - a[1]
    L = math.hypot(dx, dz)
    return dx / L, dz / L


def _yaw_facing(frm, to):
    """Degrees about +Y that turn an object's +Z from `frm` towards `to`."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1])), 1)


def door(component, clip_name, passages, pi, i, sound):
    x, z, w = passages[pi][i]
    ux, uz = _dir(passages[pi], i)
    px, pz = uz, -ux  # across the passage
    leaf = w + 0.8
    hinge = (x - px * leaf / 2, z - pz * leaf / 2)
    yaw = math.degrees(math.atan2(-pz, px))  # local +X along the leaf
    yaw = round(yaw, 1)
    return {
        "name": component.capitalize() if component != "kapikodu" else "Kapikodu",
        "position": [round(hinge[0], 2), 0.0, round(hinge[1], 2)],
        "rotation": [0, yaw, 0],
        "collider": {"type": "box", "size": [round(leaf, 2), 3.0, 0.3],
                     "center": [round(leaf / 2, 2), 1.5, 0]},
        "components": [
            {"type": "AudioSource", "spatialBlend": 1, "maxDistance": 20},
            {"type": component, "levo": sound},
            {"type": "Animation", "clips": [
                {"name": clip_name, "duration": 1.2,
                 "rotation": [[0, 0, yaw, 0], [1.2, 0, round(yaw + 100, 1), 0]]}]}],
        "children": [
            {"name": "Leaf", "position": [round(leaf / 2, 2), 1.5, 0],
             "visual": {"type": "box", "color": "#4a3422", "size": [round(leaf, 2), 3.0, 0.22]}},
            {"name": "Band", "position": [round(leaf / 2, 2), 2.2, 0],
             "visual": {"type": "box", "color": "#2b2b2e", "size": [round(leaf, 2), 0.15, 0.26]}},
            {"name": "Band2", "position": [round(leaf / 2, 2), 0.8, 0],
             "visual": {"type": "box", "color": "#2b2b2e", "size": [round(leaf, 2), 0.15, 0.26]}}],
    }


def figure(name, at, faces, style="0", extra=None):
    o = {"name": name, "active": False, "position": [at[0], 0.0, at[1]],
         "rotation": [0, _yaw_facing(at, faces), 0],
         "visual": {"type": "figure", "style": style, "size": [1, 2.8, 1], "color": "#121212"},
         "children": [{"name": "Head", "position": [0, 2.4, 0]},
                      {"name": "Sting", "components": [{"type": "AudioSource",
                       "clip": "jumpscare_sting", "playOnLoad": True}]}]}
    if extra:
        o["children"] += extra
    return o


def walk_commands(walk, doors, turns, forward=4.5, strafe=3.0, lag=0.0):
    """Joystick commands along `walk`; `turns[k]` is the view's heading after the k-th stop."""
    cmds, heading, pos, stops = [], (0.0, 1.0), None, 0
    for step in walk:
        if isinstance(step[0], str):
            kind, arg = step
            if kind == "tap":
                cmds.append(f"tap {doors[arg]}")
                cmds.append("wait 1.3")
            else:
                cmds.append(f"wait {arg}")
                heading = turns[stops]
                stops += 1
            continue
        if pos is None:
            pos = step
            continue
        dx, dz = step[0] - pos[0], step[1] - pos[1]
        L = math.hypot(dx, dz)
        pos = step
        if L < 0.05:
            continue
        ux, uz = dx / L, dz / L
        fx, fz = heading
        rx, rz = fz, -fx
        jx, jy = ux * rx + uz * rz, ux * fx + uz * fz
        speed = forward if jy > 1e-3 else strafe if abs(jy) <= 1e-3 else 3.0
        cmds.append(f"walk {jx:.4f} {jy:.4f} {L / speed + lag:.2f}")
    cmds.append("wait 0.3")
    return cmds


PREFAB_TEXTS = [  # (path in the level, English) of the shared prefabs' texts
    ("/Canvas/HUD/Controls/LightSwitch/Label", "LIGHT"),
    ("/Canvas/HUD/Controls/UseBattery/Label", "BATTERY"),
    ("/Canvas/HUD/Controls/Sprint/Label", "RUN"),
    ("/Canvas/HUD/Food/Eat/Label", "EAT"),
    ("/Canvas/HUD/Food/uyari", "You are starving!"),
    ("/Canvas/HUD/Food/uyari2", "Eat something, or you will die of hunger."),
    ("/Canvas/bitirmeui/Title", "YOU ESCAPED"),
    ("/Canvas/bitirmeui/Continue/Label", "CONTINUE"),
    ("/Canvas/olmeui/Title", "YOU DIED"),
    ("/Canvas/olmeui/Continue/Label", "CONTINUE"),
    ("/Canvas/olmeui/rateui/Question", "Do you like the game? Rate us!"),
    ("/Canvas/olmeui/rateui/Yes/Label", "YES"),
    ("/Canvas/olmeui/rateui/No/Label", "NO"),
    ("/Canvas/rateui/Question", "Do you like the game? Rate us!"),
    ("/Canvas/rateui/Yes/Label", "YES"),
    ("/Canvas/rateui/No/Label", "NO"),
    ("/Canvas/durdurmaui/Title", "PAUSED"),
    ("/Canvas/durdurmaui/Resume/Label", "RESUME"),
    ("/Canvas/durdurmaui/Exit/Label", "EXIT"),
    ("/Canvas/loadingekran/Text", "LOADING..."),
]


def diller(texts):
    from words import W
    out = {"type": "diller", "textler": [p for p, _ in texts], "english": [e for _, e in texts]}
    for i, n in enumerate(["turkish", "russian", "hintce", "arabian", "spanish", "portugal"]):
        out[n] = [W[e][i] for _, e in texts]
    return out


def rate_buttons(target):
    return [{"name": "Yes", "components": [{"type": "Button", "onClick": [target + ".YesTiklama"]}]},
            {"name": "No", "components": [{"type": "Button", "onClick": [target + ".NoTiklama"]}]}]


def level_scene(cave, name, doors, passages, keys, exit_door, start, walk, scares, figures,
                patrol, creature_at, settings, turn_targets=(), second=False, jump=None,
                lamps=(), card_view=None):
    objs = []
    W, D = cave.w, cave.d
    # Rock and soil, tinted: the first cave warm and brown, the deeper one colder and greyer.
    look = level.CAVE_LOOK[1 if second else 0]
    objs.append({"name": "Floor", "position": [W / 2, -0.05, D / 2],
                 "visual": {"type": "box", "color": look["floor"], "material": "soil", "size": [W, 0.1, D]},
                 "collider": {"type": "box", "size": [W, 0.1, D]}})
    objs.append({"name": "Cave", "position": [0.5, 0, 0.5], "layout": {
        "cell": 1, "wallHeight": 7.4, "wallColor": look["wall"], "wallMaterial": "rock",
        "legend": {".": "empty"}, "rows": cave.rows()}})
    ceilings = {"name": "Ceiling", "children": []}
    for h in cave.heights():
        ceilings["children"].append({"name": f"At{int(h * 10)}", "position": [0.5, h, 0.5],
                                     "layout": {"cell": 1, "wallHeight": 0.6, "wallColor": look["ceiling"],
                                                "wallMaterial": "rock", "rows": cave.ceiling_rows(h)}})
    objs.append(ceilings)
    objs.append({"name": "Rocks", "children": cave.rocks(70, look["rocks"]) +
                 cave.stalactites(60, look["ceiling"]) +
                 cave.wall_rocks(220, look["rocks"], seed=name + "-heaps")})
    objs.append({"name": "Glow", "children": [
        {"name": f"Crystal{i + 1}", "position": [x, 0.3, z], "children": [
            {"name": "Stone", "visual": {"type": "box", "color": c, "model": "rock", "size": [0.25, 0.5, 0.25],
                                         "emissive": True}},
            {"name": "Light", "position": [0, 0.6, 0], "visual": {"type": "light", "color": c, "range": 6, "intensity": 0.5}}]}
        for i, (x, z, c) in enumerate(lamps)]})

    controller = "/Player"
    player = {"name": "Player", "prefab": "prefabs/player.json", "position": [start[0], 0.0, start[1]],
              "components": []}
    if not second:
        player["components"].append({
            "type": "keyler2", "loadingekran": "/Canvas/loadingekran", "anahtar1kupu": "/Scares/anahtar1kupu",
            "anahtarkupuslender": "/Scares/anahtarkupuslender", "Kamera": "Camera",
            "anahtardonmeslender": "/Scares/anahtardonmeslender",
            "anahtardonmeslendertransform": "/Scares/anahtardonmeslender/Head",
            "slenderkapiaralik": "/Scares/slenderkapiaralik",
            "slenderkapiaralikdonme": "/Scares/slenderkapiaralik/Head",
            "anahtarses": "KeySound", "anahtar": "key_pickup", "anahtartext": "/Canvas/HUD/Keys",
            "kazandipara": "/Canvas/bitirmeui/kazandipara", "oldupara": "/Canvas/olmeui/oldupara"})
    else:
        player["components"].append(dict({"type": "ma2jump", "Kamera": "Camera", "anahtarses": "KeySound",
                                          "anahtar": "key_pickup", "tugla": "brick_fall",
                                          "glitchses": "cave_glitch"}, **jump))
    objs.append(player)

    key_objs = []
    for kname, (tag, x, z) in keys.items():
        key_objs.append({"name": kname, "prefab": "prefabs/key.json", "tag": tag, "position": [x, 0.9, z]})
    objs.append({"name": "Keys", "children": key_objs})

    scare_objs = [figure(n, at, faces) for n, (at, faces) in figures.items()]
    for tag, (x, z) in scares.items():
        scare_objs.append({"name": "Zone_" + tag, "tag": tag, "position": [x, 0, z],
                           "collider": {"type": "box", "size": [2.6, 2.4, 2.6], "center": [0, 1.2, 0], "trigger": True}})
    objs.append({"name": "Scares", "children": scare_objs})

    door_objs, door_paths = [], []
    for comp, pi, i in doors:
        clip = {"kapikodu": "k1", "kapi6": "kapi6"}.get(comp)
        if clip is None:
            clip = ("ma2k" + comp[len("ma2kapi"):]) if comp.startswith("ma2kapi") else "k" + comp[4:]
        d = door(comp, clip, passages, pi, i, "rock_door")
        door_objs.append(d)
        door_paths.append("/Doors/" + d["name"])
    objs.append({"name": "Doors", "children": door_objs})

    ex, ez = exit_door
    exit_comp = ({"type": "bitirme", "levo": "door_open", "bitirmeui": "/Canvas/bitirmeui",
                  "rateui": "/Canvas/rateui", "find": "/Canvas/HUD/find"} if not second else
                 {"type": "ma2bitirme3", "loading": "/Canvas/loadingekran", "levo": "door_open",
                  "bitirmeui": "/Canvas/bitirmeui", "find": "/Canvas/HUD/find", "rateui": "/Canvas/rateui",
                  "kazandipara": "/Canvas/bitirmeui/kazandipara", "oldupara": "/Canvas/olmeui/oldupara"})
    exit_type = exit_comp["type"]
    if second:
        controller = "/Exit/Door"
    objs.append({"name": "Exit", "position": [ex, 0, ez], "children": [
        {"name": "Door", "position": [0, 1.5, 0], "visual": {"type": "box", "color": "#5a3a20", "size": [3.0, 3.0, 0.3]},
         "collider": {"type": "box", "size": [3.0, 3.0, 0.3]},
         "components": [{"type": "AudioSource", "spatialBlend": 1}, exit_comp]},
        {"name": "ExitSign", "position": [0, 3.2, -0.3],
         "visual": {"type": "text", "text": "EXIT", "color": "#40ff60", "size": [1, 0.5, 1], "emissive": True}},
        {"name": "Lamp", "position": [0, 2.6, -1.5], "visual": {"type": "light", "color": "#60ff80", "range": 5, "intensity": 0.5}}]})

    objs += level.creature([creature_at[0], 0.0, creature_at[1]], patrol, 10.0)

    bats = [(start[0] + 2, start[1] + 1)] + [(x + 1.5, z + 1.2) for _, x, z in list(keys.values())[1:4]]
    objs.append({"name": "Batteries", "children": [
        {"name": f"Battery{i + 1}", "prefab": "prefabs/battery.json", "position": [x, 0.5, z]}
        for i, (x, z) in enumerate(bats)]})

    if not second:
        bank = {"type": "magarasesler", "Arkaplansesi": "Ambience", "bitirmekapi": "/Exit/Door",
                "sesobj": "/Slenderman/ChaseSound", "sesobj2": "/Slenderman/ScreamSound",
                "anahtarses": "/Player/KeySound", "yurumeses": "/Player/Footstep"}
        for k, p in enumerate(door_paths):
            bank[f"kapi{k + 1}"] = p
    else:
        bank = {"type": "magara2sesler", "arkaplan": "Ambience", "exittiklama": "/Exit/Door",
                "sesobj": "/Slenderman/ChaseSound", "sesobj2": "/Slenderman/ScreamSound",
                "anahtarsesler": "/Player/KeySound", "yurumeses": "/Player/Footstep"}
        for k, p in enumerate(door_paths):
            bank[f"kapi{k + 1}"] = p
    for k in range(5):
        bank[f"slender{k + 1}"] = f"/Slenderman/Look{k + 1}/Breath"
    objs.append({"name": "Sounds", "components": [bank], "children": [
        {"name": "Ambience", "components": [{"type": "AudioSource", "clip": settings["music"], "loop": True,
                                             "playOnLoad": True, "volume": 0.6}]}]})

    finish_ad, death_ad, placement = ("OdReklam2", "OlmeReklam2", 3) if not second else ("OdReklam3", "OlmeReklam3", 4)
    death_field = "keyler2_" if not second else "ma2bitirme3_"
    objs.append({"name": "Ads", "components": [
        {"type": "reklamtik"}, {"type": finish_ad, "keyler": controller},
        {"type": death_ad, death_field: controller}]})

    ctl_type = "keyler2" if not second else "ma2bitirme3"
    finish_call = f"{controller}:{ctl_type}.BitirmeOyunTik"
    death_call = f"{controller}:{ctl_type}." + ("OlmeTik" if not second else "olmetik")
    intro = "Find the 5 keys and get out of the cave." if not second else "Go deeper, find the 5 keys and get out."
    hint = "Find all 5 keys first!" if not second else "The door needs all 5 keys!"
    finish_label = "WATCH AD +100" if not second else "WATCH AD +50"
    death_label = "WATCH AD +50" if not second else "WATCH AD +20"
    sprint = "kosma" if not second else "kosma2"
    hud_children = [
        {"name": "Controls", "children": [{"name": "Sprint", "active": True, "components": [
            {"type": "Button", "onClick": [f"/Canvas/HUD/Controls/Sprint:{sprint}.KosmaTikla"]},
            {"type": sprint, "karakter": "/Player", "kosmaimg": "Fill"}]}]},
        {"name": "Food", "components": [{"type": "Food", "olmeekran": "/Canvas/olmeui"}]},
        {"name": "Intro", "components": [{"type": "Text", "text": intro}]},
    ]
    if second:
        hud_children.append({"name": "Keys", "rect": {"anchor": [0, 0], "offset": [110, 50], "size": [180, 50]},
                             "components": [{"type": "Text", "text": "0 / 5", "fontSize": 34, "color": "#d8d0c0",
                                             "alignment": "center"}, {"type": "ma2key", "anahtartext": "/Canvas/HUD/Keys"}]})
    else:
        hud_children.append(level.text("Keys", {"anchor": [0, 0], "offset": [110, 50], "size": [180, 50]}, "0 / 5", 34))
    hud_children += [
        {"name": "KeyIcon", "rect": {"anchor": [0, 0], "offset": [30, 50], "size": [40, 40]},
         "components": [{"type": "Image", "color": "#ffffff", "sprite": "icon_key"}]},
        level.text("find", {"anchor": [0.5, 0], "offset": [0, 140], "size": [900, 50]}, hint, 30, "#ff5050", False),
        level.text("uyari", {"anchor": [0.5, 0], "offset": [0, 70], "size": [80, 80]}, "!", 64, "#ff2020", False),
    ]
    canvas = {"name": "Canvas", "prefab": "prefabs/hud.json", "components": [
        {"type": "FenerSc", "FenerBar": "HUD/FlashBack/FenerBar", "fenerfloat": "HUD/Percent",
         "pilimg": "HUD/BatteryIcon", "img1": "battery_full", "img2": "battery_high", "img3": "battery_low",
         "img4": "battery_empty", "bateritext": "HUD/SpareBatteries", "FlashLightObj": "/Player/Camera/Flashlight"},
        {"type": "appreview"}, {"type": "kalte"},
        {"type": "durdurma", "l": "durdurmaui", "loadingekran": "loadingekran"}],
        "children": [
            {"name": "HUD", "children": hud_children},
            {"name": "bitirmeui", "prefab": "prefabs/finish_screen.json", "children": [
                {"name": "Continue", "components": [{"type": "Button", "onClick": [finish_call]}]},
                {"name": "WatchAd", "components": [{"type": "Button", "onClick": [f"/Ads:{finish_ad}.ShowRewardedAd"]}],
                 "children": [{"name": "Label", "components": [{"type": "Text", "text": finish_label}]}]}]},
            {"name": "olmeui", "prefab": "prefabs/death_screen.json", "children": [
                {"name": "Continue", "components": [{"type": "Button", "onClick": [death_call]}]},
                {"name": "WatchAd", "components": [{"type": "Button", "onClick": [
                    f"/Ads:reklamtik.reklamtiklamavoid{placement}", f"/Ads:{death_ad}.ShowRewardedAd"]}],
                 "children": [{"name": "Label", "components": [{"type": "Text", "text": death_label}]}]},
                {"name": "rateui", "prefab": "prefabs/rating_prompt.json",
                 "children": rate_buttons("/Slenderman:takipsl3")}]},
            {"name": "rateui", "prefab": "prefabs/rating_prompt.json",
             "children": rate_buttons(f"/Exit/Door:{exit_type}")},
            {"name": "durdurmaui", "prefab": "prefabs/pause_menu.json"},
            {"name": "loadingekran", "prefab": "prefabs/loading_overlay.json"}]}
    texts = PREFAB_TEXTS + [("/Canvas/HUD/Intro", intro), ("/Canvas/HUD/find", hint),
                            ("/Canvas/bitirmeui/WatchAd/Label", finish_label),
                            ("/Canvas/olmeui/WatchAd/Label", death_label)]
    canvas["components"].append(diller(texts))
    objs.append(canvas)

    # The view after each stop: the scare turned the camera to its figure's head.
    turns, pos, k = [], None, 0
    for step in walk:
        if isinstance(step[0], str):
            if step[0] == "stop":
                tx, tz = turn_targets[k]
                dx, dz = tx - pos[0], tz - pos[1]
                L = math.hypot(dx, dz)
                turns.append((dx / L, dz / L))
                k += 1
            continue
        pos = step
    commands = walk_commands(walk, door_paths, turns)
    if card_view:
        # Where the menu's level card looks into the cave from: ((x, z), yaw, pitch).
        (vx, vz), yaw, pitch = card_view
        objs.append({"name": "CardView", "position": [vx, 1.6, vz], "rotation": [pitch, yaw, 0]})
    return {"format": 1, "settings": settings, "objects": objs}, commands
