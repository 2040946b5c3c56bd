#!/usr/bin/env python3
"""Compares each episode's hull and fuel changes with the story contract.

  scripts/stat-effects.py STORY-CONTRACT.json [content/data]

The contract gives every episode its hull and fuel change (`hullFuel`, or a
`hull N` / `fuel N` among a scene's required commands). An episode's changes
sum over the scenes of one route through it: every choice it offers at every
scene, and lock lines on this episode's own decisions followed as the route
says. Locks on flags and on earlier episodes can go either way, so both ways
are counted. An episode passes when some route reaches the contract's figures
and no route goes past them (more, or the other way); a figure the contract
leaves out is zero. Prints one line per episode and exits 1 on a mismatch.
"""
import itertools
import json
import os
import re
import sys

GROUP = re.compile(r"\{([^{}]*)\}")
STAT = re.compile(r"^(hull|fuel)\s+(-?\d+)$")
OWN_DECISION = re.compile(r"^(\d+)-(\d+)-(\d+)-([a-z]+)$")


def commands(line):
    for group in GROUP.findall(line):
        for command in group.split(","):
            yield command.strip()


def stat_lines(script):
    """(locks, hull, fuel) for every line of a script that changes a stat."""
    for line in script if isinstance(script, list) else [script]:
        hull = fuel = 0
        locks = []
        for command in commands(line):
            stat = STAT.match(command)
            if stat:
                if stat.group(1) == "hull":
                    hull += int(stat.group(2))
                else:
                    fuel += int(stat.group(2))
            elif command.startswith("lock "):
                locks.append(command[5:].strip())
        if hull or fuel:
            yield locks, hull, fuel


def wanted(entry):
    figures = {"hull": 0, "fuel": 0}
    given = entry.get("hullFuel", {})
    for stat in figures:
        if isinstance(given.get(stat), int):
            figures[stat] = given[stat]
    for scene in entry.get("scenes", []):
        for command in scene.get("mustContain", []):
            stat = STAT.match(command.strip()) if isinstance(command, str) else None
            if stat and not isinstance(given.get(stat.group(1)), int):
                figures[stat.group(1)] = int(stat.group(2))
    return figures["hull"], figures["fuel"]


def route_totals(entry, episode):
    """Every (hull, fuel, route) an episode can end with."""
    season, number = entry["season"], entry["episode"]
    offers = []
    for scene in entry["scenes"]:
        ends = scene.get("ends", {})
        offered = ends.get("offered") if ends.get("kind") in ("choice", "end choice") else None
        offers.append(offered or ["all"])
    texts = episode.get("text", [])
    for route in itertools.product(*offers):
        lines = []
        for index, text in enumerate(texts):
            key = "all" if index == 0 else route[index - 1]
            script = text.get(key, text.get("all")) if isinstance(text, dict) else text
            if script is not None:
                lines.extend(stat_lines(script))
        open_conditions = set()
        held = []
        for locks, hull, fuel in lines:
            conditions = []
            plays = True
            for lock in locks:
                negated = lock.startswith("!")
                body = lock[1:] if negated else lock
                own = OWN_DECISION.match(body)
                if own and (int(own.group(1)), int(own.group(2))) == (season, number):
                    scene = int(own.group(3))
                    chosen = scene <= len(route) and route[scene - 1] == own.group(4)
                    plays = plays and chosen != negated
                else:
                    conditions.append((body, negated))
                    open_conditions.add(body)
            if plays:
                held.append((conditions, hull, fuel))
        names = sorted(open_conditions)
        for values in itertools.product([False, True], repeat=len(names)):
            state = dict(zip(names, values))
            hull = sum(h for c, h, f in held if all(state[b] != n for b, n in c))
            fuel = sum(f for c, h, f in held if all(state[b] != n for b, n in c))
            yield hull, fuel, route


def beyond(value, limit):
    if limit == 0:
        return value != 0
    return value * limit < 0 or abs(value) > abs(limit)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    contract = json.load(open(sys.argv[1]))
    data = sys.argv[2] if len(sys.argv) > 2 else "content/data"
    failed = False
    for raw, entry in contract["episodes"].items():
        path = os.path.join(data, raw + ".json")
        if not os.path.exists(path):
            print(f"{raw}: no content file")
            failed = True
            continue
        want = wanted(entry)
        totals = list(route_totals(entry, json.load(open(path))))
        problems = []
        if want not in {(h, f) for h, f, _ in totals}:
            problems.append("no route reaches the contract's figures")
        for hull, fuel, route in totals:
            if beyond(hull, want[0]) or beyond(fuel, want[1]):
                problems.append(f"route {'/'.join(route)} gives hull {hull:+d}, fuel {fuel:+d}")
        seen = sorted({(h, f) for h, f, _ in totals})
        print(f"{raw}: contract hull {want[0]:+d}, fuel {want[1]:+d}; routes give {seen}")
        for problem in dict.fromkeys(problems):
            print(f"  MISMATCH {raw}: {problem}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
