#!/usr/bin/env python3
"""Writes the fighter's animator controllers under assets/Animators/.

The controllers are repetitive (five fight sets and seven menu sets that differ
in timing and reach, not in structure), so they are generated here and
committed. The output is deterministic: the same script always writes the same
bytes, and --check tells whether the committed files are up to date.

    tools/gen-animators/gen.py            # rewrites assets/Animators
    tools/gen-animators/gen.py --check    # exit 1 when a file differs
    tools/gen-animators/gen.py --out DIR  # writes somewhere else

Layers: 0 "Base" holds every state the game logic reads (tags, attacks,
special attacks); 1 "Cover" holds the cover pose, its weight driven by the
fighter's controller at run time.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Animators"))

# --- parameters -----------------------------------------------------------

# Written by the fighter's controller on every update, in its order.
DRIVER_PARAMETERS = [
    ("movementForwardX", "float"),
    ("movementForwardY", "float"),
    ("movementBackwardX", "float"),
    ("movementBackwardY", "float"),
    ("movementMagnitude", "float"),
    ("shouldMove", "bool"),
    ("isForwardMovement", "bool"),
    ("sideLookPercentage", "float"),
    ("sideLookPercentageNoLimits", "float"),
    ("pIPressAttackA", "bool"),
    ("pIReleaseAttackA", "bool"),
    ("isAttackAPressed", "bool"),
    ("injured", "bool"),
    ("attackRejected", "bool"),
    ("percentageOfTimeInState", "float"),
    ("percentageOfTimeInStateThisLoop", "float"),
    ("pIDodge", "bool"),
    ("setRollAnimation", "bool"),
    ("dodgeYaw", "float"),
    ("cover", "bool"),
    ("attackMovementX", "float"),
    ("attackMovementY", "float"),
    ("attackMovementMagnitude", "float"),
    ("damageAngle", "float"),
    ("rejectedAttackSide", "int"),
    ("has2HWeaponEquipped", "bool"),
    ("attackSpeedFactor", "float"),
    ("distanceToEnemy", "float"),
    ("hasLost", "bool"),
    ("hasSurrendered", "bool"),
    ("specialAttackIncomingSmoothLook", "bool"),
    ("specialAttackIncomingNoLook", "bool"),
    ("tremor", "bool"),
    ("devasting", "bool"),
    ("intercept", "bool"),
    ("stun", "bool"),
    ("hemorrhage", "bool"),
    ("hemorrhageFailed", "bool"),
    ("hemorrhageReceived", "bool"),
    ("bleedingStrike", "bool"),
    ("bleedingStrikeFailed", "bool"),
    ("bleedingStrikeReceived", "bool"),
    ("demoralizingHowl", "bool"),
    ("demoralizingHowlReceived", "bool"),
    ("sprint", "bool"),
    ("blindRage", "bool"),
    ("blindRageAnimBlend", "float"),
    ("entrySkipped", "bool"),
]

# Set by name from elsewhere (victory, menu idles, equip reactions, versus pose).
OTHER_PARAMETERS = [
    ("hasWon", "trigger"),
    ("idleV2", "trigger"),
    ("idleV3", "trigger"),
    ("idleV4", "trigger"),
    ("weaponTricks", "trigger"),
    ("weaponTricksOneHand", "trigger"),
    ("yes", "trigger"),
    ("isInCustomization", "bool"),
    ("equipTorsoBetter", "trigger"),
    ("equipTorsoWorse", "trigger"),
    ("equipHandsBetter", "trigger"),
    ("equipHandsWorse", "trigger"),
    ("equipLegsBetter", "trigger"),
    ("equipLegsWorse", "trigger"),
    ("equipWeaponShieldBetter", "trigger"),
    ("equipWeaponShieldWorse", "trigger"),
    ("idleVSTrigger", "trigger"),
    ("VSidleTrigger", "trigger"),
    ("idleVSEnemy", "bool"),
]

# Every controller declares the whole set: the same fighter object plays the
# fight, menu and creation controllers and writes the same names to each.
DEFAULTS = {"attackSpeedFactor": 1.0, "movementMagnitude": 0.1, "isForwardMovement": True,
            "sideLookPercentage": 0.33333, "sideLookPercentageNoLimits": 0.33333,
            "distanceToEnemy": 1000.0}


def parameters():
    out = []
    for name, kind in DRIVER_PARAMETERS + OTHER_PARAMETERS:
        p = {"name": name, "type": kind}
        if kind == "float":
            p["default"] = DEFAULTS.get(name, 0.0)
        elif kind == "int":
            p["default"] = 0
        elif kind == "bool":
            p["default"] = DEFAULTS.get(name, False)
        out.append(p)
    return out


# --- building blocks ------------------------------------------------------

def num(x):
    """Rounds to four decimals so the text never depends on float noise."""
    r = round(float(x), 4)
    if r == 0:
        r = 0.0
    return r


def vec(*xs):
    return [num(x) for x in xs]


def c_if(p):
    return {"parameter": p, "mode": "if"}


def c_not(p):
    return {"parameter": p, "mode": "ifNot"}


def c_gt(p, t):
    return {"parameter": p, "mode": "greater", "threshold": num(t)}


def c_lt(p, t):
    return {"parameter": p, "mode": "less", "threshold": num(t)}


def c_eq(p, t):
    return {"parameter": p, "mode": "equals", "threshold": t}


def tr(to, *conditions, exit_time=None, duration=0.1, fixed=True, offset=0.0, to_self=False):
    t = {"to": to, "conditions": list(conditions)}
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = num(exit_time)
    t["duration"] = num(duration)
    if not fixed:
        t["fixedDuration"] = False
    if offset:
        t["offset"] = num(offset)
    if to_self:
        t["canTransitionToSelf"] = True
    return t


def ev(time, function, string=None, integer=None):
    e = {"time": num(time), "function": function}
    if string is not None:
        e["string"] = string
    if integer is not None:
        e["int"] = integer
    return e


def beh(kind, **fields):
    return {"type": kind, "fields": fields}


def deactivate(on_enter=(), on_exit=(), on_percentage=()):
    fields = {}
    if on_enter:
        fields["deactivateOnEnter"] = {v: True for v in on_enter}
    if on_exit:
        fields["deactivateOnExit"] = {v: True for v in on_exit}
    if on_percentage:
        fields["deactivateOnPercentage"] = [
            {"percentage": num(p), "eachLoop": False, "varsToDeactivate": {v: True for v in vs}}
            for p, vs in on_percentage]
    return beh("StateDeactivatePersistentInput", **fields)


def radius(value):
    return beh("StateSetInfoVars", varsForLayer=[{"radius": num(value)}],
               useFirstLayerValuesForAllLayers=True)


def look(**flags):
    return beh("StateLookAtEnemy", **{k: True for k, v in flags.items() if v})


def steps(*percentages, probability=1.0, kind="STEP_SOUND"):
    return beh("StateTriggerEvent", m_playOnPercentage=[
        {"percentage": num(p), "eachLoop": True, "probability": num(probability),
         "eventType": kind} for p in percentages])


def state(name, length, loop=False, tag="", events=(), behaviours=(), transitions=(),
          root_motion=None, blend_tree=None, speed_parameter=None):
    s = {"name": name, "tag": tag, "length": num(length), "loop": loop}
    if speed_parameter:
        s["speedParameter"] = speed_parameter
    if root_motion is not None:
        s["rootMotion"] = vec(*root_motion)
    if blend_tree is not None:
        s["blendTree"] = blend_tree
    s["events"] = sorted(events, key=lambda e: e["time"])
    s["behaviours"] = list(behaviours)
    s["transitions"] = list(transitions)
    return s


def child_2d(x, y, length, rm):
    return {"position": vec(x, y), "length": num(length), "rootMotion": vec(*rm)}


def child_1d(threshold, length, rm=(0, 0, 0)):
    return {"threshold": num(threshold), "length": num(length), "rootMotion": vec(*rm)}


# --- weapon sets ----------------------------------------------------------

class Style:
    """What differs between the weapon sets: pace, reach and body width."""

    def __init__(self, name, pace, walk, reach_step, body, cover_body, shield=False):
        self.name = name
        self.pace = pace              # clip length factor (a heavy weapon swings slower)
        self.walk = walk              # forward walk speed, m/s
        self.reach_step = reach_step  # forward root motion during a blow, m/s
        self.body = body              # collider radius on the base layer
        self.cover_body = cover_body  # collider radius in full cover
        self.shield = shield


FIGHT_STYLES = [
    Style("one-handed weapon and shield", 1.0, 1.6, 0.6, 0.38, 0.48, shield=True),
    Style("two-handed sword", 1.15, 1.45, 0.75, 0.4, 0.46),
    Style("two weapons", 0.9, 1.7, 0.55, 0.36, 0.42),
    Style("two-handed axe", 1.2, 1.4, 0.8, 0.41, 0.47),
    Style("one weapon", 0.85, 1.75, 0.5, 0.35, 0.4),
]

MENU_STYLES = FIGHT_STYLES + [
    Style("no weapon", 0.9, 1.6, 0.0, 0.35, 0.4),
    Style("two-handed axe, flipped for the versus screen", 1.2, 1.4, 0.8, 0.41, 0.47),
]

# --- fight sets -----------------------------------------------------------

ATTACKS = [
    # state, side, clip seconds, hit window (on, off), breaks cover
    ("AttackCenter", "CENTER", 0.85, (0.42, 0.58), False),
    ("AttackUpLeft", "UP_LEFT", 0.9, (0.44, 0.6), False),
    ("AttackUpRight", "UP_RIGHT", 0.9, (0.44, 0.6), False),
    ("AttackDownLeft", "DOWN_LEFT", 0.95, (0.46, 0.62), False),
    ("AttackDownRight", "DOWN_RIGHT", 0.95, (0.46, 0.62), False),
    ("AttackLoaded", "LOADED", 1.3, (0.5, 0.64), True),
]

# (state, condition on damageAngle, root motion direction): the fighter is
# pushed along the blow's direction; the angle is always a multiple of pi/2.
INJURIES = [
    ("InjuredPushForward", [c_gt("damageAngle", -0.785), c_lt("damageAngle", 0.785)], (0, 0, 1)),
    ("InjuredPushRight", [c_gt("damageAngle", 0.785), c_lt("damageAngle", 2.356)], (1, 0, 0)),
    ("InjuredPushLeft", [c_gt("damageAngle", -2.356), c_lt("damageAngle", -0.785)], (-1, 0, 0)),
    ("InjuredPushBack", [], (0, 0, -1)),
]

# (suffix, condition on dodgeYaw, direction): yaw 0 forward, +pi/2 left.
DODGE_DIRECTIONS = [
    ("Left", [c_gt("dodgeYaw", 0.785), c_lt("dodgeYaw", 2.356)], (-1, 0, 0)),
    ("Right", [c_gt("dodgeYaw", -2.356), c_lt("dodgeYaw", -0.785)], (1, 0, 0)),
    ("Forward", [c_gt("dodgeYaw", -0.785), c_lt("dodgeYaw", 0.785)], (0, 0, 1)),
    ("Back", [], (0, 0, -1)),
]

REJECTIONS = [
    ("RejectedLeft", (1, 3), (0.3, 0, -0.5)),
    ("RejectedRight", (2, 4), (-0.3, 0, -0.5)),
    ("RejectedCenter", (), (0, 0, -0.6)),
]

# The inputs a hit, a dodge or a special attack swallows.
ATTACK_INPUTS = ("pressAttackA", "releaseAttackA")

# Skill names as the game's enumeration orders them (the action camera's argument).
# The sprint's strides end 4.12 m from the opponent (the start point the
# fighter's intercept picks); the strike starts there.
INTERCEPT_STRIKE_DISTANCE = 4.2

SKILL_INDEX = {"TREMOR": 0, "DEVASTATING_ATTACK": 1, "INTERCEPT": 2, "DEMORALIZING_HOWL": 3,
               "BLEEDING_STRIKE": 4, "BLIND_RAGE": 5, "HEMORRHAGE": 6}


def blows(skill, windows, length):
    """Right-hand windows of a special attack's blows, one after another; the
    last one closes with "LAST_ATTACK". Windows never overlap, so every off
    event switches the weapon off whatever the hand's counter was before."""
    out = []
    for i, (on, off) in enumerate(windows):
        out.append(ev(on / length, "SetRightHandObjectInUseAttackOn", skill))
        last = i == len(windows) - 1
        out.append(ev(off / length, "SetRightHandObjectInUseOff", "LAST_ATTACK" if last else ""))
    return out


def common_exits(skip=(), specials=True, reactions=True):
    """Transitions every ordinary state takes, in priority order: the end of the
    fight, a stun, the own special attacks, the opponent's special attacks."""
    out = [
        tr("Surrender", c_if("hasSurrendered"), duration=0.2),
        tr("Death", c_if("hasLost"), duration=0.15),
        tr("Victory", c_if("hasWon"), duration=0.25),
    ]
    if reactions:
        out.append(tr("Stunned", c_if("stun"), duration=0.1))
    if specials:
        out += [
            tr("Tremor", c_if("tremor"), duration=0.1),
            tr("DevastatingAttack", c_if("devasting"), duration=0.1),
            tr("DemoralizingHowl", c_if("demoralizingHowl"), duration=0.15),
            tr("BleedingStrike", c_if("bleedingStrike"), duration=0.1),
            tr("BlindRage", c_if("blindRage"), duration=0.15),
            tr("Hemorrhage", c_if("hemorrhage"), duration=0.1),
        ]
    if reactions:
        out += [
            tr("HemorrhageReceived", c_if("hemorrhageReceived"), duration=0.1),
            tr("BleedingStrikeReceived", c_if("bleedingStrikeReceived"), duration=0.1),
            tr("DemoralizingHowlReceived", c_if("demoralizingHowlReceived"), duration=0.15),
            tr("SpecialIncomingSmooth", c_if("specialAttackIncomingSmoothLook"), duration=0.2),
            tr("SpecialIncomingNoLook", c_if("specialAttackIncomingNoLook"), duration=0.2),
        ]
    return [t for t in out if t["to"] not in skip]


def ground_exits():
    """From standing or walking: attack, dodge, roll, walk."""
    out = [tr("AttackLoad", c_if("pIPressAttackA"), duration=0.08)]
    for suffix, conds, _ in DODGE_DIRECTIONS:
        out.append(tr("Roll" + suffix, c_if("pIDodge"), c_if("setRollAnimation"), *conds,
                      duration=0.08))
    for suffix, conds, _ in DODGE_DIRECTIONS:
        out.append(tr("Dodge" + suffix, c_if("pIDodge"), c_not("setRollAnimation"), *conds,
                      duration=0.08))
    return out


def rejection_exits():
    """A blow stopped by the guard: the arm is thrown back towards its side."""
    out = []
    for name, sides, _ in REJECTIONS:
        if sides:
            for side in sides:
                out.append(tr(name, c_if("attackRejected"), c_eq("rejectedAttackSide", side),
                              duration=0.05))
        else:
            out.append(tr(name, c_if("attackRejected"), duration=0.05))
    return out


def walk_exits(current):
    out = []
    if current != "WalkForward":
        out.append(tr("WalkForward", c_if("shouldMove"), c_if("isForwardMovement"),
                      duration=0.2))
    if current != "WalkBackward":
        out.append(tr("WalkBackward", c_if("shouldMove"), c_not("isForwardMovement"),
                      duration=0.2))
    if current != "Idle":
        out.append(tr("Idle", c_not("shouldMove"), duration=0.25))
    return out


def back_to_idle(exit_time=0.92, duration=0.15):
    return tr("Idle", exit_time=exit_time, duration=duration)


def fight_base_layer(style):
    p = style.pace
    states = []
    stand = [radius(style.body), look(instantlyEveryUpdate=True)]

    # Idle blends towards the raging stance while blind rage lasts.
    idle_tree = {"type": "1d", "parameter": "blindRageAnimBlend", "children": [
        child_1d(0.0, 2.2 * p), child_1d(1.0, 1.6 * p)]}
    states.append(state(
        "Entry", 3.0 * p, loop=True, tag="IDLE", behaviours=stand,
        transitions=[tr("Idle", c_if("entrySkipped"), duration=0.3)] + common_exits()
        + ground_exits() + walk_exits("Entry")[:2]))
    states.append(state(
        "Idle", 2.2 * p, loop=True, tag="IDLE", blend_tree=idle_tree, behaviours=stand,
        transitions=common_exits() + rejection_exits() + ground_exits() + walk_exits("Idle")))

    w = style.walk
    back = w * 0.75
    side = w * 0.8
    diag = math.sqrt(0.5)
    forward_tree = {"type": "2d", "parameters": ["movementForwardX", "movementForwardY"],
                    "children": [
                        child_2d(0, 0, 1.0 * p, (0, 0, 0)),
                        child_2d(0, 1, 1.0 * p, (0, 0, w)),
                        child_2d(diag, diag, 1.0 * p, (side * diag, 0, w * diag)),
                        child_2d(-diag, diag, 1.0 * p, (-side * diag, 0, w * diag)),
                        child_2d(1, 0, 1.1 * p, (side, 0, 0)),
                        child_2d(-1, 0, 1.1 * p, (-side, 0, 0)),
                        child_2d(0.866, -0.5, 1.1 * p, (side * 0.866, 0, -back * 0.5)),
                        child_2d(-0.866, -0.5, 1.1 * p, (-side * 0.866, 0, -back * 0.5)),
                    ]}
    backward_tree = {"type": "2d", "parameters": ["movementBackwardX", "movementBackwardY"],
                     "children": [
                         child_2d(0, 0, 1.1 * p, (0, 0, 0)),
                         child_2d(0, -1, 1.1 * p, (0, 0, -back)),
                         child_2d(diag, -diag, 1.1 * p, (side * diag, 0, -back * diag)),
                         child_2d(-diag, -diag, 1.1 * p, (-side * diag, 0, -back * diag)),
                         child_2d(1, 0, 1.1 * p, (side, 0, 0)),
                         child_2d(-1, 0, 1.1 * p, (-side, 0, 0)),
                     ]}
    walk_behaviours = stand + [steps(0.25, 0.75)]
    states.append(state(
        "WalkForward", 1.0 * p, loop=True, tag="MOVEMENT", blend_tree=forward_tree,
        behaviours=walk_behaviours,
        transitions=common_exits() + rejection_exits() + ground_exits()
        + walk_exits("WalkForward")))
    states.append(state(
        "WalkBackward", 1.1 * p, loop=True, tag="MOVEMENT", blend_tree=backward_tree,
        behaviours=walk_behaviours,
        transitions=common_exits() + rejection_exits() + ground_exits()
        + walk_exits("WalkBackward")))

    # Winding up: a release picks the blow by its direction (a tap gives the
    # centre blow); holding the press to the end of the wind-up gives the
    # loaded blow.
    mag = 0.2
    load_transitions = common_exits() + [
        tr("AttackUpLeft", c_if("pIReleaseAttackA"), c_gt("attackMovementMagnitude", mag),
           c_lt("attackMovementX", 0), c_gt("attackMovementY", 0), duration=0.05),
        tr("AttackUpRight", c_if("pIReleaseAttackA"), c_gt("attackMovementMagnitude", mag),
           c_gt("attackMovementX", 0), c_gt("attackMovementY", 0), duration=0.05),
        tr("AttackDownLeft", c_if("pIReleaseAttackA"), c_gt("attackMovementMagnitude", mag),
           c_lt("attackMovementX", 0), c_lt("attackMovementY", 0), duration=0.05),
        tr("AttackDownRight", c_if("pIReleaseAttackA"), c_gt("attackMovementMagnitude", mag),
           c_gt("attackMovementX", 0), c_lt("attackMovementY", 0), duration=0.05),
        tr("AttackCenter", c_if("pIReleaseAttackA"), duration=0.05),
        tr("AttackLoaded", c_if("isAttackAPressed"), exit_time=1.0, duration=0.05),
        back_to_idle(exit_time=1.0, duration=0.1),
    ]
    states.append(state(
        "AttackLoad", 0.5, tag="", speed_parameter="attackSpeedFactor",
        behaviours=[radius(style.body), look(instantlyOnEnter=True),
                    deactivate(on_enter=("pressAttackA",))],
        transitions=load_transitions))

    reach = style.reach_step
    for name, side_name, seconds, (on, off), breaks in ATTACKS:
        length = seconds * p
        events = [ev(on, "SetRightHandObjectInUseAttackOn", ""),
                  ev(off, "SetRightHandObjectInUseOff", "")]
        if style.shield and side_name == "LOADED":
            events.append(ev(0.3, "PlayWeaponShieldFX"))
        behaviours = [
            beh("StateAttackType", m_side=side_name, m_breakCover=breaks),
            deactivate(on_enter=ATTACK_INPUTS + ("dodge",)),
            radius(style.body + 0.04),
            look(instantlyOnEnter=True),
            beh("StatePickableObjectInUse", m_deactivateOnExit={"m_leftHandInUseOff": False,
                                                                 "m_rightHandInUseOff": True}),
        ]
        if side_name == "LOADED":
            behaviours.append(steps(0.45, probability=0.5, kind="SCREAM"))
        states.append(state(
            name, length, tag="attack", speed_parameter="attackSpeedFactor",
            root_motion=(0, 0, reach * (1.4 if breaks else 1.0)), events=events,
            behaviours=behaviours,
            transitions=common_exits() + rejection_exits() + [
                tr("AttackLoad", c_if("pIPressAttackA"), exit_time=0.8, duration=0.08),
                back_to_idle(exit_time=0.9)]))

    # A blow stopped by the opponent's guard throws the arm back.
    for name, sides, rm in REJECTIONS:
        states.append(state(
            name, 0.7 * p, root_motion=rm,
            behaviours=[deactivate(on_enter=("attackRejected",) + ATTACK_INPUTS),
                        radius(style.body)],
            transitions=common_exits() + [back_to_idle(exit_time=0.9)]))

    for name, _, direction in INJURIES:
        rm = tuple(0.9 * d for d in direction)
        states.append(state(
            name, 0.65, tag="INJURED", root_motion=rm,
            behaviours=[deactivate(on_enter=("injured",) + ATTACK_INPUTS + ("dodge",),
                                   on_exit=("maintainCoverState",)),
                        radius(style.body)],
            transitions=common_exits() + [back_to_idle(exit_time=0.88)]))

    for suffix, _, direction in DODGE_DIRECTIONS:
        rm = tuple(3.0 * d for d in direction)
        states.append(state(
            "Dodge" + suffix, 0.55, tag="DODGE", root_motion=rm,
            events=[ev(0.1, "PlayEvadeSound")],
            behaviours=[beh("StateDodge", isRoll=False),
                        deactivate(on_enter=("dodge",) + ATTACK_INPUTS),
                        radius(style.body - 0.06),
                        look(computeYawOnExit=True)],
            transitions=common_exits(specials=False) + [back_to_idle(exit_time=0.9)]))
    for suffix, _, direction in DODGE_DIRECTIONS:
        rm = tuple(3.4 * d for d in direction)
        states.append(state(
            "Roll" + suffix, 0.85, tag="DODGE", root_motion=rm,
            events=[ev(0.08, "PlayEvadeSound"), ev(0.45, "PlayBodyFallSound"),
                    ev(0.85, "ResetIsRollingFromAnimation")],
            behaviours=[beh("StateDodge", isRoll=True),
                        deactivate(on_enter=("dodge", "roll") + ATTACK_INPUTS),
                        radius(style.body - 0.1),
                        look(computeYawOnExit=True)],
            transitions=common_exits(specials=False) + [back_to_idle(exit_time=0.92)]))

    states.append(state(
        "Stunned", 1.4, loop=True,
        behaviours=[deactivate(on_enter=ATTACK_INPUTS + ("dodge",), on_exit=("stun",)),
                    radius(style.body)],
        # The opponent's special attack may follow its tremor: the reaction
        # plays over the stun, which resumes after it while it lasts.
        transitions=[t for t in common_exits(skip=("Stunned",), specials=False)
                     if "Incoming" not in t["to"]]
        + [tr("Idle", c_not("stun"), duration=0.3)]))

    states += special_attacks(style)
    states += special_reactions(style)

    end_behaviours = [deactivate(on_enter=ATTACK_INPUTS + ("dodge", "injured", "stun")),
                      beh("ResetSpecialAttacksBehaviour")]
    states.append(state(
        "Victory", 3.2, tag="",
        behaviours=end_behaviours + [steps(0.3, kind="SCREAM")],
        transitions=[tr("VictoryIdle", exit_time=0.95, duration=0.3)]))
    states.append(state("VictoryIdle", 2.5, loop=True))
    states.append(state(
        "Death", 2.1, root_motion=(0, 0, -0.4),
        events=[ev(0.55, "PlayBodyFallSound")],
        behaviours=end_behaviours))
    states.append(state(
        "Surrender", 2.0,
        events=[ev(0.45, "DropPickableObjectsEvent")],
        behaviours=end_behaviours,
        transitions=[tr("SurrenderKneel", exit_time=0.95, duration=0.25)]))
    states.append(state("SurrenderKneel", 3.0, loop=True))

    # A hit throws the fighter out of whatever it does, except the ends of the
    # fight and the opponent's special attacks, whose reactions finish first.
    guard = [c_not("hasLost"), c_not("hasSurrendered"), c_not("hemorrhageReceived"),
             c_not("bleedingStrikeReceived")]
    any_state = [tr(name, c_if("injured"), *guard, *conds, duration=0.05, to_self=True)
                 for name, conds, _ in INJURIES]
    return {"name": "Base", "weight": 1.0, "defaultState": "Entry", "states": states,
            "anyStateTransitions": any_state}


def special_attacks(style):
    p = style.pace
    states = []

    def recover(name, seconds=0.6):
        return state(
            name, seconds,
            behaviours=[beh("ResetSpecialAttacksBehaviour"),
                        deactivate(on_enter=("specialAttackTriggered",) + ATTACK_INPUTS),
                        radius(style.body)],
            transitions=common_exits(specials=False)[:3] + [back_to_idle(exit_time=0.9)])

    def opening(skill_var):
        return [deactivate(on_enter=(skill_var,) + ATTACK_INPUTS + ("dodge",)),
                look(instantlyOnEnter=True), radius(style.body)]

    ends = common_exits(specials=False)[:3]

    # Tremor: a stamp on the ground; its impact stuns.
    length = 2.0 * p
    states.append(state(
        "Tremor", length,
        events=[ev(0.15, "PlayEffortFXEvent"), ev(0.55, "TremorDoneEvent")],
        behaviours=opening("tremor"),
        transitions=[
            # The fight ending before the impact cuts the tremor short.
            tr("TremorInterrupted", c_if("hasLost"), c_lt("percentageOfTimeInState", 0.55),
               duration=0.1),
            tr("TremorInterrupted", c_if("hasSurrendered"),
               c_lt("percentageOfTimeInState", 0.55), duration=0.1),
        ] + ends + [tr("TremorRecover", exit_time=0.95, duration=0.1)]))
    states.append(state(
        "TremorInterrupted", 0.4,
        behaviours=[beh("StateTremorDeactivated"), beh("ResetSpecialAttacksBehaviour")],
        transitions=ends + [back_to_idle(exit_time=0.9)]))
    states.append(recover("TremorRecover"))

    # Devastating attack: one slowed-down heavy blow.
    length = 1.8 * p
    states.append(state(
        "DevastatingAttack", length, root_motion=(0, 0, style.reach_step * 1.5),
        events=[ev(0.2, "PlayDevastatingAttackEffort"),
                ev(0.45, "SetTimeScaleDevastingAttack"),
                ev(0.88, "DisableActionCamera", integer=SKILL_INDEX["DEVASTATING_ATTACK"])]
        + blows("DEVASTATING_ATTACK", [(0.55 * length, 0.68 * length)], length),
        behaviours=opening("devasting"),
        transitions=ends + [tr("DevastatingAttackRecover", exit_time=0.95, duration=0.1)]))
    states.append(recover("DevastatingAttackRecover"))

    # Intercept: a looping sprint of 2.84 m a stride, entered part-way through
    # (the closer the opponent, the later), so that a stride ends where the
    # lunging strike starts: it runs as many strides as the distance needs.
    states.append(state(
        "Intercept", 1.0, loop=True, root_motion=(0, 0, 2.84),
        behaviours=[deactivate(on_enter=("intercept",) + ATTACK_INPUTS + ("dodge",)),
                    look(instantlyEveryUpdate=True), radius(style.body - 0.04),
                    steps(0.25, 0.75)],
        transitions=ends + [
            tr("InterceptStrike", c_lt("distanceToEnemy", INTERCEPT_STRIKE_DISTANCE),
               duration=0.05)]))
    length = 1.2 * p
    states.append(state(
        "InterceptStrike", length, root_motion=(0, 0, 2.2),
        events=[ev(0.08, "SetTimeScaleIntercept"), ev(0.15, "PlayInterceptEffort"),
                ev(0.36, "UseInterceptEvent"),
                ev(0.85, "DisableActionCamera", integer=SKILL_INDEX["INTERCEPT"])]
        + blows("INTERCEPT", [(0.35 * length, 0.5 * length)], length),
        behaviours=[look(instantlyOnEnter=True), radius(style.body)],
        transitions=ends + [tr("InterceptRecover", exit_time=0.95, duration=0.1)]))
    states.append(recover("InterceptRecover"))

    # Demoralizing howl: no blow, a shout that weakens the opponent.
    length = 2.2
    states.append(state(
        "DemoralizingHowl", length,
        events=[ev(0.35, "ActivateDemoralizingHowlParticles"),
                ev(0.9, "DisableActionCamera", integer=SKILL_INDEX["DEMORALIZING_HOWL"])],
        behaviours=opening("demoralizingHowl"),
        transitions=ends + [tr("DemoralizingHowlRecover", exit_time=0.95, duration=0.15)]))
    states.append(recover("DemoralizingHowlRecover"))

    # Bleeding strike: three quick blows; the opponent's reaction is set off
    # just before the first.
    length = 2.4 * p
    windows = [(0.38 * length, 0.45 * length), (0.55 * length, 0.62 * length),
               (0.72 * length, 0.8 * length)]
    states.append(state(
        "BleedingStrike", length, root_motion=(0, 0, 0.3),
        events=[ev(0.1, "PlayBleedingStrikeEffort"), ev(0.3, "SetTimeScaleBleedingStrike"),
                ev(0.32, "LaunchBleedingStrikeReceivedOnEnemy"),
                ev(0.39, "PlayPunchFX"), ev(0.56, "PlayPunchFX"), ev(0.73, "PlayPunchFX"),
                ev(0.9, "DisableActionCamera", integer=SKILL_INDEX["BLEEDING_STRIKE"])]
        + blows("BLEEDING_STRIKE", windows, length),
        behaviours=opening("bleedingStrike"),
        transitions=ends + [tr("BleedingStrikeRecover", exit_time=0.95, duration=0.1)]))
    states.append(recover("BleedingStrikeRecover"))

    # Blind rage: a roar that lights the fighter up; the raging stance follows
    # from the blend parameter.
    length = 2.0
    states.append(state(
        "BlindRage", length,
        events=[ev(0.2, "PlayBlindRageEffort"), ev(0.4, "ToggleBlindRageParticles", "true"),
                ev(0.9, "DisableActionCamera", integer=SKILL_INDEX["BLIND_RAGE"])],
        behaviours=opening("blindFury"),
        transitions=ends + [tr("BlindRageRecover", exit_time=0.95, duration=0.15)]))
    states.append(recover("BlindRageRecover"))

    # Hemorrhage: two cuts; the opponent reacts from the first.
    length = 2.6 * p
    windows = [(0.35 * length, 0.42 * length), (0.6 * length, 0.68 * length)]
    states.append(state(
        "Hemorrhage", length, root_motion=(0, 0, 0.35),
        events=[ev(0.1, "PlayHemorrhageEffort"), ev(0.25, "LaunchHemorrhageReceivedOnEnemy"),
                ev(0.36, "PlayHemorrhageHitEvent"), ev(0.61, "PlayHemorrhageHitEvent"),
                ev(0.9, "DisableActionCamera", integer=SKILL_INDEX["HEMORRHAGE"])]
        + blows("HEMORRHAGE", windows, length),
        behaviours=opening("hemorrhage"),
        transitions=ends + [tr("HemorrhageRecover", exit_time=0.95, duration=0.1)]))
    states.append(recover("HemorrhageRecover"))
    return states


def special_reactions(style):
    """The defender's side of the opponent's special attacks."""
    ends = common_exits(specials=False)[:3]
    states = []
    reaction_behaviours = [deactivate(on_enter=ATTACK_INPUTS + ("dodge",)),
                           look(instantlyOnEnter=True), radius(style.body)]
    # Blows of the bleeding strike land 0.14 s, 0.55 s and 0.96 s after it
    # sets the reaction off (at its own pace 1); the reaction follows them.
    length = 2.0
    states.append(state(
        "BleedingStrikeReceived", length, root_motion=(0, 0, -0.25),
        events=[ev(0.16 / length, "BleedingStrikeReceivedEvent"),
                ev(0.18 / length, "PlayBleedingStrikeReceived"),
                ev(0.57 / length, "BleedingStrikeReceivedEvent"),
                ev(0.98 / length, "BleedingStrikeReceivedEvent"),
                ev(1.0 / length, "PlayBleedingStrikeReceived")],
        behaviours=reaction_behaviours + [
            deactivate(on_exit=("bleedingStrikeReceived", "specialAttackIncoming"))],
        transitions=ends + [back_to_idle(exit_time=0.92)]))
    length = 2.2
    states.append(state(
        "HemorrhageReceived", length, root_motion=(0, 0, -0.3),
        events=[ev(0.3 / length, "HemorrhageReceivedEvent"),
                ev(0.32 / length, "PlayHemorrhageReceived"),
                ev(0.95 / length, "HemorrhageReceivedEvent"),
                ev(0.97 / length, "PlayHemorrhageReceived")],
        behaviours=reaction_behaviours + [
            deactivate(on_exit=("hemorrhageReceived", "specialAttackIncoming"))],
        transitions=ends + [back_to_idle(exit_time=0.92)]))
    states.append(state(
        "DemoralizingHowlReceived", 2.0, root_motion=(0, 0, -0.2),
        behaviours=reaction_behaviours + [
            deactivate(on_exit=("demoralizingHowlReceived", "specialAttackIncoming"))],
        transitions=ends + [back_to_idle(exit_time=0.92)]))
    # Waiting for the opponent's special attack: turned towards it smoothly
    # (or not at all), guard allowed; a hit or a reaction ends the wait, so
    # does a timeout.
    waits = [tr("HemorrhageReceived", c_if("hemorrhageReceived"), duration=0.1),
             tr("BleedingStrikeReceived", c_if("bleedingStrikeReceived"), duration=0.1),
             tr("DemoralizingHowlReceived", c_if("demoralizingHowlReceived"), duration=0.15)]
    states.append(state(
        "SpecialIncomingSmooth", 1.5, loop=True, tag="IDLE",
        behaviours=[look(smoothOnEnterAndThenInstantly=True), radius(style.body),
                    deactivate(on_enter=ATTACK_INPUTS + ("dodge",),
                               on_exit=("specialAttackIncoming",))],
        transitions=ends + waits + [tr("Idle", c_not("specialAttackIncomingSmoothLook"),
                                       duration=0.2),
                                    back_to_idle(exit_time=3.0, duration=0.2)]))
    states.append(state(
        "SpecialIncomingNoLook", 1.5, loop=True, tag="IDLE",
        behaviours=[radius(style.body),
                    deactivate(on_enter=ATTACK_INPUTS + ("dodge",),
                               on_exit=("specialAttackIncoming",))],
        transitions=ends + waits + [tr("Idle", c_not("specialAttackIncomingNoLook"),
                                       duration=0.2),
                                    back_to_idle(exit_time=3.0, duration=0.2)]))
    return states


def cover_layer(style, fight=True):
    """The guard pose; its weight rises while the fighter covers. With a shield
    the guard is the shield, otherwise the weapon held across."""
    tree = {"type": "1d", "parameter": "sideLookPercentage", "children": [
        child_1d(0.0, 1.6), child_1d(0.5, 1.6), child_1d(1.0, 1.6)]}
    sizes = beh("StateSetInfoVars",
                varsForLayer=[{"radius": num(style.body)}, {"radius": num(style.cover_body)}],
                useFirstLayerValuesForAllLayers=False, onlyForLayer=-1)
    states = [state("CoverIdle", 1.6, loop=True, blend_tree=tree, behaviours=[sizes])]
    any_state = []
    if fight:
        events = [ev(0.05, "PlayWeaponShieldFX")] if style.shield else []
        states.append(state(
            "CoverImpact", 0.45, events=events, behaviours=[sizes],
            transitions=[tr("CoverIdle", exit_time=0.9, duration=0.1)]))
        any_state.append(tr("CoverImpact", c_if("injured"), c_if("cover"), duration=0.05,
                            to_self=True))
    return {"name": "Cover", "weight": 0.0, "defaultState": "CoverIdle", "states": states,
            "anyStateTransitions": any_state}


def fight_set(index):
    style = FIGHT_STYLES[index]
    return {"name": "FightSet%d" % index, "parameters": parameters(),
            "layers": [fight_base_layer(style), cover_layer(style)]}


# --- menu sets ------------------------------------------------------------

EQUIP_REACTIONS = [
    ("equipTorsoBetter", "EquipTorsoBetter", 2.4, True),
    ("equipTorsoWorse", "EquipTorsoWorse", 2.2, False),
    ("equipHandsBetter", "EquipHandsBetter", 2.0, True),
    ("equipHandsWorse", "EquipHandsWorse", 2.0, False),
    ("equipLegsBetter", "EquipLegsBetter", 2.2, True),
    ("equipLegsWorse", "EquipLegsWorse", 2.1, False),
    ("equipWeaponShieldBetter", "EquipWeaponShieldBetter", 2.6, True),
    ("equipWeaponShieldWorse", "EquipWeaponShieldWorse", 2.3, False),
]


def menu_exits():
    return [tr("IdleVS", c_if("idleVSTrigger"), duration=0.25),
            tr("IdleVSEnemyIn", c_if("idleVSEnemy"), duration=0.25)]


def menu_base_layer(style, index):
    p = style.pace
    flipped = index == 6
    states = [state(
        "Idle", 3.0 * p, loop=True, tag="IDLE",
        transitions=menu_exits() + [
            tr("IdleV2", c_if("idleV2"), duration=0.3),
            tr("IdleV3", c_if("idleV3"), duration=0.3),
            tr("IdleV4", c_if("idleV4"), duration=0.3),
            tr("WeaponTricks", c_if("weaponTricks"), duration=0.25),
            tr("WeaponTricksOneHand", c_if("weaponTricksOneHand"), duration=0.25),
            tr("Yes", c_if("yes"), duration=0.2)])]
    for n, seconds in ((2, 4.5), (3, 5.2), (4, 6.0)):
        behaviours = [steps(0.3, 0.62)] if n == 3 else []
        states.append(state("IdleV%d" % n, seconds * p, tag="IDLE", behaviours=behaviours,
                            transitions=menu_exits() + [back_to_idle(exit_time=0.94,
                                                                     duration=0.3)]))
    tricks = [ev(0.4, "PlayWeaponShieldFX")] if style.shield else []
    states.append(state("WeaponTricks", 3.4 * p, events=tricks,
                        transitions=menu_exits() + [back_to_idle(exit_time=0.94,
                                                                 duration=0.3)]))
    states.append(state("WeaponTricksOneHand", 3.0 * p,
                        transitions=menu_exits() + [back_to_idle(exit_time=0.94,
                                                                 duration=0.3)]))
    for _, name, seconds, better in EQUIP_REACTIONS:
        behaviours = [beh("StateTryItem")] if better else []
        states.append(state(name, seconds, behaviours=behaviours,
                            transitions=menu_exits() + [back_to_idle(exit_time=0.92,
                                                                     duration=0.25)]))
    states.append(state("Yes", 1.2, transitions=menu_exits() + [back_to_idle(exit_time=0.9)]))
    # The versus pose: the player's model strikes a pose and holds it; the
    # opponent's comes in and settles in the state the versus screen waits for.
    pose = 1.8 * p if not flipped else 2.0 * p
    states.append(state("IdleVS", pose, transitions=[
        tr("Idle", c_if("VSidleTrigger"), duration=0.3),
        tr("IdleVSLoop", exit_time=0.95, duration=0.2)]))
    states.append(state("IdleVSLoop", 2.0, loop=True,
                        transitions=[tr("Idle", c_if("VSidleTrigger"), duration=0.3)]))
    states.append(state("IdleVSEnemyIn", pose, transitions=[
        tr("Idle", c_not("idleVSEnemy"), duration=0.3),
        tr("VSIdleEnemy", exit_time=0.95, duration=0.2)]))
    states.append(state("VSIdleEnemy", 2.0, loop=True,
                        transitions=[tr("Idle", c_not("idleVSEnemy"), duration=0.3)]))
    any_state = [tr(name, c_if(trigger), duration=0.2, to_self=True)
                 for trigger, name, _, _ in EQUIP_REACTIONS]
    return {"name": "Base", "weight": 1.0, "defaultState": "Idle", "states": states,
            "anyStateTransitions": any_state}


def menu_set(index):
    style = MENU_STYLES[index]
    return {"name": "MenuSet%d" % index, "parameters": parameters(),
            "layers": [menu_base_layer(style, index), cover_layer(style, fight=False)]}


# --- creation scene -------------------------------------------------------

def creation_player():
    style = FIGHT_STYLES[0]
    states = [
        state("Idle", 3.0, loop=True, tag="IDLE",
              transitions=[tr("CustomizationIdle", c_if("isInCustomization"), duration=0.4)]),
        # Standing still and relaxed while the player edits the look.
        state("CustomizationIdle", 4.0, loop=True, tag="IDLE",
              transitions=[tr("Idle", c_not("isInCustomization"), duration=0.4),
                           tr("Yes", c_if("yes"), duration=0.2)]),
        state("Yes", 1.2, transitions=[tr("CustomizationIdle", exit_time=0.9, duration=0.2)]),
    ]
    return {"name": "CreationPlayer", "parameters": parameters(),
            "layers": [{"name": "Base", "weight": 1.0, "defaultState": "Idle",
                        "states": states, "anyStateTransitions": []},
                       cover_layer(style, fight=False)]}


def creation_enemy():
    style = FIGHT_STYLES[1]
    states = [
        state("Idle", 2.6, loop=True, tag="IDLE",
              transitions=[tr("Victory", c_if("hasWon"), duration=0.25)]),
        # The cinematic cross-fades into the taunt by name.
        state("Taunt", 3.2, behaviours=[steps(0.4, kind="SCREAM")],
              transitions=[tr("Victory", c_if("hasWon"), duration=0.25),
                           back_to_idle(exit_time=0.94, duration=0.3)]),
        state("Victory", 3.2, transitions=[tr("VictoryIdle", exit_time=0.95, duration=0.3)]),
        state("VictoryIdle", 2.5, loop=True),
    ]
    return {"name": "CreationEnemy", "parameters": parameters(),
            "layers": [{"name": "Base", "weight": 1.0, "defaultState": "Idle",
                        "states": states, "anyStateTransitions": []},
                       cover_layer(style, fight=False)]}


# --- output ---------------------------------------------------------------

def controllers():
    out = [fight_set(i) for i in range(len(FIGHT_STYLES))]
    out += [menu_set(i) for i in range(len(MENU_STYLES))]
    out += [creation_player(), creation_enemy()]
    return out


def render(value, indent=0):
    """JSON with one element a line, but small objects and arrays (a condition,
    an event, a vector) kept on their own single line."""
    flat = json.dumps(value, ensure_ascii=True, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or len(flat) + indent <= 96 or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + render(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + render(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files instead of writing them")
    parser.add_argument("--out", default=ROOT, help="output folder")
    args = parser.parse_args()

    wanted = {c["name"] + ".json": render(c) + "\n" for c in controllers()}
    if args.check:
        stale = []
        for name, text in sorted(wanted.items()):
            path = os.path.join(args.out, name)
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name + " differs")
            except OSError:
                stale.append(name + " is missing")
        if os.path.isdir(args.out):
            for name in sorted(os.listdir(args.out)):
                if name.endswith(".json") and name not in wanted:
                    stale.append(name + " is not generated")
        for line in stale:
            print("gen-animators: " + line, file=sys.stderr)
        if stale:
            print("gen-animators: run tools/gen-animators/gen.py", file=sys.stderr)
        return 1 if stale else 0

    os.makedirs(args.out, exist_ok=True)
    for name, text in sorted(wanted.items()):
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
