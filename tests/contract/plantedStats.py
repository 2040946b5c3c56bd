#!/usr/bin/env python3
"""The stat-effects check passes an episode whose routes stay within the contract and fails one where
two choices together go past it, or where no route reaches it."""
import json
import os
import subprocess
import sys
import tempfile

check = sys.argv[1]
contract = {"episodes": {"s9e1": {
    "season": 9, "episode": 1, "hullFuel": {"hull": 5, "fuel": 5},
    "scenes": [{"ends": {"kind": "choice", "offered": ["ein", "rosie"]}},
               {"ends": {"kind": "choice", "offered": ["ein", "rosie"]}},
               {"ends": {"kind": "end"}}]}}}
patch = "{lock 9-1-1-rosie, rosie}ROSIE: Patched.{hull 5}"
cases = [
    # (what, scene-3 script for rosie, exit code)
    ("the mining skips the hull after the patch",
     ["{lock !9-1-1-rosie, rosie}ROSIE: Plates.{hull 5}{fuel 5}", "{lock 9-1-1-rosie, rosie}ROSIE: Over it.{fuel 5}"], 0),
    ("patch and mining both add hull", ["{rosie}ROSIE: Plates.{hull 5}{fuel 5}"], 1),
    ("no route gives the fuel", ["{rosie}ROSIE: Plates."], 1),
    ("a lock on a flag may go either way", ["{lock metRez, rosie}ROSIE: Plates.{fuel 5}{hull 5}"], 1),
]
failures = 0
for what, rosie, expected in cases:
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "contract.json"), "w") as out:
            json.dump(contract, out)
        episode = {"text": [["{choice}"], {"ein": [patch, "{choice}"], "rosie": [patch, "{choice}"]},
                            {"ein": ["{end}"], "rosie": rosie + ["{end}"]}]}
        with open(os.path.join(folder, "s9e1.json"), "w") as out:
            json.dump(episode, out)
        run = subprocess.run([sys.executable, check, os.path.join(folder, "contract.json"), folder],
                             capture_output=True, text=True)
        if run.returncode != expected:
            print(f"FAIL {what}: exit {run.returncode}, expected {expected}\n{run.stdout}")
            failures += 1
print(f"{len(cases) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
