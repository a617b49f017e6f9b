#!/usr/bin/env python3
"""Writes the fighter's object templates under assets/.

  assets/Prefabs/Fighter.json          the fighter: skeleton, one body collider
                                       per limb (rigid body and joint each), the
                                       capsule, the animator, the fighter's
                                       effects and the dummy mesh that lists the
                                       skeleton's bones for the composer
  assets/Prefabs/Effects/*.json        the hit bursts the weapons instantiate
  assets/CharacterParts/<name>.json    one part for every "resource_name" of the
                                       local game server's item catalogue

Parts follow what the composer expects: skinned parts carry a
CharacterPartInfo whose sub-objects each hold a SkinnedMeshRenderer bound to
bones named as the skeleton's; bare-body materials are named "naked_..."; leg
parts end with a "naked_cloth" cloth piece; chest armour has three pieces;
held objects have a hand anchor, colliders, hit triggers, particle spawn
points and (weapons) a trail. Hair is rigid (placed on the head bone).

Deterministic: the same catalogue gives byte-identical files.
  gen.py           write the files (and remove stale ones in the two folders)
  gen.py --check   exit 1, listing the differences, unless the files are current
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
CATALOGUE = ROOT / "tools" / "game-server" / "fixtures" / "initial_data.json"
OWNED_DIRS = ("Prefabs", "CharacterParts")

FIGHT_CONTROLLERS = ["Animators/FightSet%d" % i for i in range(5)]
MENU_CONTROLLERS = ["Animators/MenuSet%d" % i for i in range(7)]
BLOOD_HIT = "Prefabs/Effects/BloodHit"
SPARKS_HIT = "Prefabs/Effects/SparksHit"

# name, parent, local position (metres; +X right, +Y up, +Z forward).
SKELETON = [
    ("Root", None, (0, 0, 0)),
    ("Hips", "Root", (0, 1.0, 0)),
    ("Spine", "Hips", (0, 0.12, 0)),
    ("Chest", "Spine", (0, 0.2, 0)),
    ("Neck", "Chest", (0, 0.22, 0)),
    ("Head", "Neck", (0, 0.1, 0)),
    ("LeftShoulder", "Chest", (-0.08, 0.18, 0)),
    ("LeftUpperArm", "LeftShoulder", (-0.1, 0, 0)),
    ("LeftForearm", "LeftUpperArm", (-0.28, 0, 0)),
    ("LeftHand", "LeftForearm", (-0.25, 0, 0)),
    ("RightShoulder", "Chest", (0.08, 0.18, 0)),
    ("RightUpperArm", "RightShoulder", (0.1, 0, 0)),
    ("RightForearm", "RightUpperArm", (0.28, 0, 0)),
    ("RightHand", "RightForearm", (0.25, 0, 0)),
    ("Ass", "Hips", (0, -0.06, -0.1)),
    ("LeftThigh", "Hips", (-0.1, -0.05, 0)),
    ("LeftShin", "LeftThigh", (0, -0.42, 0)),
    ("LeftKnee", "LeftShin", (0, 0, 0.06)),
    ("LeftFoot", "LeftShin", (0, -0.42, 0)),
    ("LeftToes", "LeftFoot", (0, -0.06, 0.12)),
    ("RightThigh", "Hips", (0.1, -0.05, 0)),
    ("RightShin", "RightThigh", (0, -0.42, 0)),
    ("RightKnee", "RightShin", (0, 0, 0.06)),
    ("RightFoot", "RightShin", (0, -0.42, 0)),
    ("RightToes", "RightFoot", (0, -0.06, 0.12)),
]

# One body collider per limb, in the limbs' order: limb, bone, shape, shape
# fields, the limb whose body the joint holds on to, mass. The pelvis is the
# ragdoll's root body: a joint there would pin it to the world or hang it from
# the fighter's main body, which is kinematic while the ragdoll is on.
LIMBS = [
    ("HEAD", "Head", "SphereCollider", {"center": [0, 0.1, 0], "radius": 0.11}, "BACK", 5),
    ("BACK", "Chest", "BoxCollider", {"center": [0, 0.12, 0], "size": [0.34, 0.3, 0.2]},
     "PELVIS", 15),
    ("PELVIS", "Hips", "BoxCollider", {"center": [0, 0.02, 0], "size": [0.3, 0.2, 0.2]},
     None, 12),
    ("LEFT_ARM_UP", "LeftUpperArm", "CapsuleCollider",
     {"center": [-0.14, 0, 0], "radius": 0.05, "height": 0.3, "direction": 0}, "BACK", 2.5),
    ("LEFT_ARM_DOWN", "LeftForearm", "CapsuleCollider",
     {"center": [-0.13, 0, 0], "radius": 0.045, "height": 0.28, "direction": 0},
     "LEFT_ARM_UP", 1.5),
    ("RIGHT_ARM_UP", "RightUpperArm", "CapsuleCollider",
     {"center": [0.14, 0, 0], "radius": 0.05, "height": 0.3, "direction": 0}, "BACK", 2.5),
    ("RIGHT_ARM_DOWN", "RightForearm", "CapsuleCollider",
     {"center": [0.13, 0, 0], "radius": 0.045, "height": 0.28, "direction": 0},
     "RIGHT_ARM_UP", 1.5),
    ("LEFT_LEG_UP", "LeftThigh", "CapsuleCollider",
     {"center": [0, -0.21, 0], "radius": 0.07, "height": 0.44, "direction": 1}, "PELVIS", 7),
    ("LEFT_LEG_DOWN", "LeftShin", "CapsuleCollider",
     {"center": [0, -0.21, 0], "radius": 0.055, "height": 0.42, "direction": 1},
     "LEFT_LEG_UP", 4),
    ("RIGHT_LEG_UP", "RightThigh", "CapsuleCollider",
     {"center": [0, -0.21, 0], "radius": 0.07, "height": 0.44, "direction": 1}, "PELVIS", 7),
    ("RIGHT_LEG_DOWN", "RightShin", "CapsuleCollider",
     {"center": [0, -0.21, 0], "radius": 0.055, "height": 0.42, "direction": 1},
     "RIGHT_LEG_UP", 4),
    ("ASS", "Ass", "SphereCollider", {"center": [0, 0, 0], "radius": 0.1}, "PELVIS", 3),
    ("LEFT_KNEE", "LeftKnee", "SphereCollider", {"center": [0, 0, 0], "radius": 0.06},
     "LEFT_LEG_DOWN", 0.5),
    ("RIGHT_KNEE", "RightKnee", "SphereCollider", {"center": [0, 0, 0], "radius": 0.06},
     "RIGHT_LEG_DOWN", 0.5),
]

# The fighter's effects: the particles controller's field, the object's name.
FIGHTER_EFFECTS = [
    ("m_bleedingStrikeHemorrhageParticles", "Hemorrhage", 1.5),
    ("m_tremorParticles", "Tremor", 1.0),
    ("m_stunParticles", "Stun", 2.0),
    ("m_devastatingAttackParticles", "DevastatingAttack", 1.2),
    ("m_interceptSprintParticles", "InterceptSprint", 1.0),
    ("m_demoralizingHowlParticles", "DemoralizingHowl", 1.5),
    ("m_buffParticles", "Buff", 1.0),
    ("m_debuffParticles", "Debuff", 1.0),
    ("m_bleedParticles", "Bleed", 2.0),
    ("m_blindRageStartParticles", "BlindRageStart", 0.8),
    ("m_blindRageLoopParticles", "BlindRageLoop", 1.0),
]

# Master face blend shapes; 8, 9 and 10 are the race and chin shapes.
FACE_SHAPES = ["blink_left", "blink_right", "brow_up", "brow_down", "mouth_open", "smile",
               "frown", "jaw_side", "race_african", "race_asian", "slim_chin", "pain"]
EYE_SHAPES = ["blink_left", "blink_right"]
BEARD_SHAPES = ["mouth_open", "smile", "jaw_side", "race_african", "race_asian", "slim_chin"]

TORSO_BONES = ["Hips", "Spine", "Chest", "Neck", "LeftShoulder", "LeftUpperArm",
               "RightShoulder", "RightUpperArm"]
HAND_BONES = ["LeftForearm", "LeftHand", "RightForearm", "RightHand"]
LEG_BONES = ["Hips", "Ass", "LeftThigh", "LeftShin", "LeftKnee", "LeftFoot", "LeftToes",
             "RightThigh", "RightShin", "RightKnee", "RightFoot", "RightToes"]
CLOTH_BONES = ["Hips", "Ass", "LeftThigh", "RightThigh"]
HEAD_BONES = ["Neck", "Head"]
ARM_BONES = ["LeftShoulder", "LeftUpperArm", "LeftForearm", "RightShoulder",
             "RightUpperArm", "RightForearm"]

# Held objects by the catalogue's raw type: blade or handle length (m), mass (kg).
WEAPONS = {
    "DAGGER": (0.35, 0.6),
    "LIGHT_SWORD": (0.9, 1.4),
    "LIGHT_MACE": (0.75, 1.8),
    "LIGHT_AXE": (0.75, 1.6),
    "LIGHT_HAMMER": (0.75, 1.8),
    "HEAVY_SWORD": (1.3, 3.0),
    "HEAVY_MACE": (1.1, 3.5),
    "HEAVY_AXE": (1.3, 3.5),
    "HEAVY_HAMMER": (1.2, 4.0),
}
# Only the ray from a spawn point looks at this mask: the fighters' limb
# colliders (layer 9, "CharacterLimb"), where a blade meets a body or a guard.
SPAWN_RAY_MASK = 1 << 9


def ref(path):
    return {"ref": path}


def template(key):
    return {"template": key}


def component(type_name, fields=None, enabled=True):
    out = {"type": type_name}
    if not enabled:
        out["enabled"] = False
    if fields:
        out["fields"] = fields
    return out


def node(name, components=None, children=None, position=None, rotation=None, scale=None,
         active=True, layer=None):
    out = {"name": name}
    if not active:
        out["active"] = False
    if layer is not None:
        out["layer"] = layer
    if position is not None and any(position):
        out["position"] = [round(v, 4) for v in position]
    if rotation is not None and any(rotation):
        out["rotation"] = [round(v, 4) for v in rotation]
    if scale is not None:
        out["scale"] = [round(v, 4) for v in scale]
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def material(name, colour=(1, 1, 1, 1), shader="Standard"):
    return {"name": name, "shader": shader, "colors": {"_Color": list(colour)}}


def mesh(name, vertices, size, centre=(0, 0, 0), shapes=()):
    out = {"name": name, "vertexCount": vertices,
           "bounds": {"center": [round(v, 4) for v in centre],
                      "size": [round(v, 4) for v in size]}}
    if shapes:
        out["blendShapes"] = list(shapes)
    return out


# --- the fighter -----------------------------------------------------------

def bone_paths():
    paths = {}
    for name, parent, _ in SKELETON:
        paths[name] = "Armature/" + name if parent is None else paths[parent] + "/" + name
    return paths


# Layers of assets/Settings/Physics.json: the fighter's own capsule never meets
# its limbs' hit boxes, which would only cost a penetration test per pair.
CHARACTER_LAYER = 8
LIMB_LAYER = 9


def fighter():
    paths = bone_paths()
    limb_bone = {limb: bone for limb, bone, *_ in LIMBS}
    body_parts = {}
    for limb, bone, shape, fields, joint_to, mass in LIMBS:
        collider = dict(fields)
        collider["isTrigger"] = True  # solid only while the fighter is a ragdoll
        parts = [component(shape, collider),
                 component("Rigidbody", {"mass": mass, "isKinematic": True})]
        if joint_to:
            parts.append(component("CharacterJoint", {
                "connectedBody": ref(paths[limb_bone[joint_to]]),
                "axis": [1, 0, 0], "swingAxis": [0, 1, 0],
                "lowTwistLimit": -20, "highTwistLimit": 40,
                "swing1Limit": 30, "swing2Limit": 30}))
        body_parts[bone] = parts

    def bone_node(name):
        position = next(p for n, _, p in SKELETON if n == name)
        kids = [bone_node(n) for n, parent, _ in SKELETON if parent == name]
        return node(name, body_parts.get(name), kids, position=position,
                    layer=LIMB_LAYER if name in body_parts else None)

    armature = node("Armature", children=[bone_node("Root")])
    dummy = node("Body", [component("SkinnedMeshRenderer", {
        "mesh": mesh("skeleton_dummy", 0, (0.8, 1.9, 0.4), (0, 0.95, 0)),
        "bones": [ref(paths[name]) for name, _, _ in SKELETON],
        "rootBone": ref(paths["Root"]),
    })])
    effects = node("Effects", children=[
        node(name, [component("ParticleSystem", {
            "duration": duration, "looping": False, "playOnAwake": False,
            "rateOverTime": 30, "startLifetime": 0.6})])
        for _, name, duration in FIGHTER_EFFECTS
    ] + [node("LevelUp", [component("ParticleSystem", {
        "duration": 2.0, "looping": False, "playOnAwake": False, "rateOverTime": 40,
        "startLifetime": 1.0})])])

    particles = {field: ref("Effects/" + name) for field, name, _ in FIGHTER_EFFECTS}
    components = [
        component("FightCharacter", {
            "m_characterIndex": 0,
            "m_capsuleCollider": ref(""),
            "m_rigidBody": ref(""),
            "m_bodyColliders": [{"limb": limb, "collider": ref(paths[bone])}
                                for limb, bone, *_ in LIMBS],
            "m_animators": FIGHT_CONTROLLERS,
            "m_menuAnimators": MENU_CONTROLLERS,
            "m_levelUpParticles": ref("Effects/LevelUp"),
            "m_blindRageColorEffect": [[1, 0.15, 0.05, 1], [1, 0.55, 0.1, 1]],
            "activateAllRenderers": ref(""),
        }),
        component("CharacterComposer", {
            "dummyMesh": ref("Body"),
            "destroyDummy": True,
            "rootBone": ref(paths["Root"]),
            "headBoneTransform": ref(paths["Head"]),
            "leftHandBoneTransform": ref(paths["LeftHand"]),
            "rightHandBoneTransform": ref(paths["RightHand"]),
            "clothShouldBeEnabled": True,
        }),
        component("FacialController"),
        component("ActivateAllRenderers"),
        component("FightCharacterController"),
        component("FightCharacterSoundsPlayer"),
        component("FightCharacterParticlesController", particles),
        component("Animator", {"controller": FIGHT_CONTROLLERS[0], "applyRootMotion": False}),
        component("CapsuleCollider", {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
                                      "direction": 1}),
        component("Rigidbody", {"mass": 70, "isKinematic": False, "constraints": 112}),
    ]
    return node("Fighter", components, [armature, dummy, effects], layer=CHARACTER_LAYER)


def hit_burst(name, colour):
    return node(name, [component("ParticleSystem", {
        "duration": 0.5, "looping": False, "playOnAwake": False, "rateOverTime": 0,
        "startLifetime": 0.4, "startColor": list(colour)})],
        [node("Drops", [component("ParticleSystem", {
            "duration": 0.5, "looping": False, "playOnAwake": False, "rateOverTime": 0,
            "startLifetime": 0.6, "startColor": list(colour)})])])


# --- parts -----------------------------------------------------------------

def skinned_piece(name, bones, materials, size, centre, shapes=(), extra=None, vertices=600):
    """A sub-object: the renderer and its own bones (named as the skeleton's)."""
    renderer = component("SkinnedMeshRenderer", {
        "mesh": mesh(name, vertices, size, centre, shapes),
        "materials": materials,
        "bones": [ref(name + "/Bones/" + b) for b in bones],
        "rootBone": ref(name + "/Bones/" + bones[0]),
    })
    return node(name, [renderer] + (extra or []),
                [node("Bones", children=[node(b) for b in bones])])


def skinned_part(name, pieces, facial=()):
    """pieces: sub-object nodes, in placing order; facial: {name: master?}."""
    facial = dict(facial)
    info = component("CharacterPartInfo", {"subObjects": [
        {"gObject": ref(p["name"]),
         "useFacialAnimation": p["name"] in facial,
         "facialAnimationMaster": facial.get(p["name"], False)} for p in pieces]})
    return node(name, [info], pieces)


def naked_cloth():
    flags = {f: False for f in ("head", "pelvis", "back", "leftArmUp", "leftArmDown",
                                "rightArmUp", "rightArmDown", "leftLegUp", "leftLegDown",
                                "rightLegUp", "rightLegDown", "ass", "leftKnee",
                                "rightKnee")}
    flags.update({"pelvis": True, "ass": True, "leftLegUp": True, "rightLegUp": True})
    return skinned_piece("naked_cloth", CLOTH_BONES, [material("naked_cloth")],
                         (0.4, 0.4, 0.3), (0, 0.85, 0),
                         extra=[component("Cloth", enabled=False),
                                component("ClothColliders", flags)], vertices=200)


def body_part(name):
    if name == "naked_head":
        return skinned_part(name, [
            skinned_piece("naked_head", HEAD_BONES, [material("naked_head")],
                          (0.22, 0.28, 0.25), (0, 1.62, 0.02), FACE_SHAPES, vertices=1800),
            skinned_piece("eyes", ["Head"], [material("eyes")], (0.08, 0.03, 0.03),
                          (0, 1.66, 0.1), EYE_SHAPES, vertices=120),
        ], facial={"naked_head": True, "eyes": False})
    if name == "naked_torso":
        return skinned_part(name, [skinned_piece(
            "naked_torso", TORSO_BONES, [material("naked_torso")], (0.5, 0.6, 0.3),
            (0, 1.25, 0))])
    if name == "naked_hands":
        return skinned_part(name, [skinned_piece(
            "naked_hands", HAND_BONES, [material("naked_hands")], (1.6, 0.12, 0.12),
            (0, 1.4, 0))])
    if name == "naked_legs":
        return skinned_part(name, [skinned_piece(
            "naked_legs", LEG_BONES, [material("naked_legs")], (0.4, 1.0, 0.3),
            (0, 0.5, 0)), naked_cloth()])
    raise ValueError("no bare-body part " + name)


ARMOUR_COLOURS = {"iron": (0.55, 0.56, 0.6, 1), "ash": (0.42, 0.4, 0.38, 1),
                  "raven": (0.15, 0.14, 0.2, 1)}


def armour_colour(name):
    for key, colour in ARMOUR_COLOURS.items():
        if "_" + key + "_" in name:
            return colour
    return (0.5, 0.5, 0.5, 1)


def armour_part(name, raw_type):
    colour = armour_colour(name)
    if raw_type == "HELMET":
        return skinned_part(name, [skinned_piece(
            name, HEAD_BONES, [material(name + "_metal", colour)], (0.26, 0.3, 0.28),
            (0, 1.64, 0))])
    if raw_type == "CHEST":
        # Bare skin shows at the neck and arms: that material bleeds as the bare torso.
        return skinned_part(name, [
            skinned_piece(name, TORSO_BONES, [material(name + "_leather", colour),
                                              material("naked_torso_skin")],
                          (0.52, 0.62, 0.32), (0, 1.25, 0)),
            skinned_piece(name + "_pauldrons", ARM_BONES, [material(name + "_leather", colour)],
                          (0.7, 0.15, 0.2), (0, 1.42, 0), vertices=300),
            skinned_piece(name + "_skirt", ["Hips", "LeftThigh", "RightThigh"],
                          [material(name + "_leather", colour)], (0.42, 0.3, 0.32),
                          (0, 0.95, 0), vertices=300),
        ])
    if raw_type == "GLOVES":
        return skinned_part(name, [skinned_piece(
            name, HAND_BONES, [material(name + "_leather", colour)], (1.6, 0.13, 0.13),
            (0, 1.4, 0))])
    if raw_type == "LEGS":
        return skinned_part(name, [
            skinned_piece(name, LEG_BONES, [material(name + "_cloth", colour)],
                          (0.42, 1.0, 0.32), (0, 0.5, 0)),
            naked_cloth(),
        ])
    raise ValueError("no armour part for " + raw_type)


def held_part(name, raw_type, material_type):
    colour = armour_colour(name)
    if raw_type == "SHIELD":
        shape = [component("MeshFilter", {"mesh": mesh(name, 400, (0.6, 0.7, 0.08))}),
                 component("MeshRenderer", {"materials": [material(name + "_wood", colour)]})]
        fields = {
            "m_colliders": ref("Colliders"),
            "m_triggers": ref("Triggers"),
            "m_trailActiveWhenInUse": ref(None),
            "m_trailBlendOutTime": 0,
            "m_particlesSource": ref(None),
            "m_handAnchor": ref("HandAnchor"),
        }
        children = [
            node("HandAnchor", position=(0, 0, -0.06), rotation=(0, 0, 90)),
            node("Colliders", [component("BoxCollider", {"size": [0.6, 0.7, 0.08]})],
                 active=False),
            node("Triggers", [component("BoxCollider", {"size": [0.62, 0.72, 0.12],
                                                        "isTrigger": True})], active=False),
        ]
        return node(name, shape + [
                           component("Rigidbody", {"mass": 3, "isKinematic": True}),
                           component("PickableObject", fields)], children)

    length, mass = WEAPONS[raw_type]
    grip = 0.1 if length < 1.0 else 0.25
    blade = length - grip
    centre = grip + blade / 2
    spawns = [node("Spawn%d" % i, [component("ParticleSpawn", {
        "m_layerToCollisionWith": SPAWN_RAY_MASK})], position=(0, grip + blade * f, 0))
        for i, f in enumerate((0.3, 0.65, 1.0))]
    fields = {
        "m_colliders": ref("Colliders"),
        "m_triggers": ref("Triggers"),
        "m_trailActiveWhenInUse": ref("Trail"),
        "m_trailBlendOutTime": 0.15,
        "m_particlesSource": ref(""),
        "m_handAnchor": ref("HandAnchor"),
    }
    children = [
        node("HandAnchor", position=(0, grip / 2, 0)),
        node("Colliders", [component("CapsuleCollider", {
            "center": [0, round(length / 2, 4), 0], "radius": 0.04, "height": length,
            "direction": 1})], active=False),
        node("Triggers", [component("CapsuleCollider", {
            "center": [0, round(centre, 4), 0], "radius": 0.06, "height": round(blade, 4),
            "direction": 1, "isTrigger": True})], active=False),
        node("Trail", [component("TrailRenderer", {
            "time": 0.2, "minVertexDistance": 0.02, "startColor": [1, 1, 1, 0.6],
            "endColor": [1, 1, 1, 0], "startWidth": round(blade, 4), "endWidth": 0,
            "emitting": False})], position=(0, grip + blade / 2, 0)),
        node("SpawnPoints", children=spawns),
    ]
    return node(name, [
        component("MeshFilter", {
            "mesh": mesh(name, 300, (0.12, length, 0.04), (0, length / 2, 0))}),
        component("MeshRenderer", {
            "materials": [material(name + "_" + material_type.lower(), colour)]}),
        component("Rigidbody", {"mass": mass, "isKinematic": True}),
        component("PickableObject", fields),
        component("ParticlesSource", {"m_skinTemplate": template(BLOOD_HIT),
                                      "m_metalTemplate": template(SPARKS_HIT)}),
    ], children)


def hair_part(name):
    # Rigid: placed on the head bone; every material takes the hair texture.
    return node(name, [
        component("MeshFilter", {"mesh": mesh(name, 500, (0.26, 0.24, 0.28), (0, 0.12, -0.01))}),
        component("MeshRenderer", {"materials": [material("hair")]})])


def beard_part(name):
    # Placed on the head bone; its shapes follow the master face's of the same name.
    return skinned_part(name, [skinned_piece(
        name, ["Head"], [material("beard")], (0.18, 0.16, 0.1), (0, -0.04, 0.08),
        BEARD_SHAPES, vertices=400)], facial={name: False})


def part_for(definition):
    name = definition["resource_name"]
    raw = definition["type"]
    if raw in ("EMPTY_HELMET", "EMPTY_CHEST", "EMPTY_LEGS", "EMPTY_GLOVES"):
        return body_part(name)
    if raw in ("HELMET", "CHEST", "GLOVES", "LEGS"):
        return armour_part(name, raw)
    if raw == "SHIELD" or raw in WEAPONS:
        return held_part(name, raw, definition["material_type"])
    if raw == "HAIR":
        return hair_part(name)
    if raw == "BEARD":
        return beard_part(name)
    raise ValueError("no part kind for %s (%s)" % (name, raw))


# --- output ----------------------------------------------------------------

def catalogue():
    data = json.loads(CATALOGUE.read_text(encoding="utf-8"))
    out = []
    for pack in data["packs"]:
        for sub in pack:
            if sub.get("command") == "s_update_items_definition":
                out.extend(sub["items_definition"])
    return out


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def outputs():
    files = {
        "Prefabs/Fighter.json": dump(fighter()),
        BLOOD_HIT + ".json": dump(hit_burst("BloodHit", (0.6, 0.02, 0.02, 1))),
        SPARKS_HIT + ".json": dump(hit_burst("SparksHit", (1, 0.85, 0.4, 1))),
    }
    for definition in catalogue():
        name = definition["resource_name"]
        if name in ("", "empty"):
            continue  # the composer loads nothing for these
        key = "CharacterParts/%s.json" % name
        if key not in files:
            files[key] = dump(part_for(definition))
    return files


def existing():
    found = {}
    for folder in OWNED_DIRS:
        for path in sorted((ASSETS / folder).rglob("*.json")):
            found[path.relative_to(ASSETS).as_posix()] = path.read_text(encoding="utf-8")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing")
    args = parser.parse_args()
    wanted = outputs()
    have = existing()
    if args.check:
        stale = sorted(set(have) - set(wanted))
        missing = sorted(set(wanted) - set(have))
        changed = sorted(k for k in wanted if k in have and have[k] != wanted[k])
        for label, keys in (("stale", stale), ("missing", missing), ("changed", changed)):
            for key in keys:
                print("%s: assets/%s" % (label, key))
        if stale or missing or changed:
            print("run tools/gen-fighter-assets/gen.py to regenerate")
            return 1
        return 0
    for key in sorted(set(have) - set(wanted)):
        (ASSETS / key).unlink()
    for key, text in sorted(wanted.items()):
        path = ASSETS / key
        path.parent.mkdir(parents=True, exist_ok=True)
        if have.get(key) != text:
            path.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
