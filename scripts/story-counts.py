#!/usr/bin/env python3
"""Counts what the writing standard cares about, per episode file.

  scripts/story-counts.py [content/data] [--lines] [--detail]

Per episode: script lines, lines per speaker, SARGE's lines with a contraction
(standard 0-6 %), lines with no speaker that do not read as a console or sensor
read-out (standard: none), the share of lines the branches of a keyed scene have
in common (standard: under about 15 %), and the running jokes with the episodes
of each season that use them (standard: at most twice a season; the variants of
one episode, like s2e4a-d, count as one episode because a player sees one).
Lines marked OVER break the standard. --lines prints the offending lines.
"""
import glob
import json
import os
import re
import sys
from collections import Counter, defaultdict

GROUP = re.compile(r"\{[^}]*\}|\[[^\]]*\]")
SPEAKER = re.compile(r"^\s*([A-Z][A-Z0-9 ()\-.'&]*?)\s*:")
CONTRACTION = re.compile(
    r"\b\w+n't\b|\b\w+'(re|ve|ll|d|m)\b|\b(it|that|there|here|what|who|where|he|she|let|how)'s\b",
    re.IGNORECASE)
QUOTED = re.compile(r"(?<!\w)'.*?'(?!\w)|\".*?\"")
# A line with no speaker passes as a read-out when it looks like one: a log or
# sensor line, a label, a figure, a quotation of a sign, or no letters at all.
READOUT = re.compile(
    r"^\s*([>\[#*\-=|~.]|\"|'|[A-Z0-9 ,.%:/'\-!?()]+$|.*\b(LOG|READ|SCAN|STATUS|ERROR|WARNING|"
    r"SIGNAL|SOCKET|CORE|HULL|FUEL|ALERT|INCOMING|TRANSMISSION|RECEIVING|FILE|ENTRY)\b)")

# Threads that come back on purpose across seasons: counted, not held to two.
THREADS = {
    "Rosie's item one, \"Look after Sarge\"": ("ROSIE", r"[Ii]tem one\b(?!:)|[Ll]ook after Sarge"),
    "Ein's zebra (the s1e10 promise)": (None, r"\b[Zz]ebra\b"),
}

JOKES = {
    "Ein's encyclopedia letter": (None, r"\bI have reached\b|\baardvark\b|on my way to [A-Z]\b|\bzymurgy\b"),
    "Rosie's numbered list": ("ROSIE", r"\b[Ii]tem (two|three|four|\d+)\b|[Nn]ew list|[Ii]tem one: (?![Ll]ook after)"),
    "Sarge's drill count": ("SARGE", r"\d[\d,]* (simulated )?drills|thousand .*drills|drills? every|run drills"),
    "Lacie's made-up proverb": (None, r"Old Drift saying|just made it up|made that one up"),
    "\"Physics, Commander\"": (None, r"Physics, Commander"),
    "\"I do not sleep\"": (None, r"\bI (do not|don't) sleep\b"),
    "Vey's terrible tea": (None, r"terrible tea"),
    "Vey's sock": (None, r"\bsock\b"),
    "\"Nothing wasted\"": (None, r"[Nn]othing wasted|[Ww]aste not"),
    "\"That was a yes\"": (None, r"That was a yes"),
    "Crank's \"worth a fortune\"": (None, r"worth a fortune"),
    "\"That was you, Commander\"": (None, r"That was you, Commander"),
    "Lacie's \"lol\"": ("LACIE", r"\blol\b"),
    "Kaking's \"Ka-ching\"": (None, r"[Kk]a-ching"),
    "\"Per my last message\"": (None, r"[Pp]er my last message"),
    "NULL's \"i'm nothing\"": ("NULL", r"i'?m (also |just |literally )?nothing|nothing's my speciality"),
    "NULL's \"good at zero\"": (None, r"good at zero"),
    "\"you great lump\"": (None, r"great lump"),
    "\"things in boxes\"": (None, r"things in boxes"),
    "Brian's forks": (None, r"\bforks?\b"),
    "\"Metaphorically\"": (None, r"[Mm]etaphorically"),
    "\"That is a good word\"": (None, r"That is a good word"),
    "\"left vent\"": (None, r"left vent"),
    "Rosie's kettle": (None, r"\bkettle\b"),
    "tape / \"It is SEALANT\"": (None, r"together with tape|SEALANT"),
    "\"I have decided it counts\"": (None, r"decided it counts"),
}


def visible(line):
    return GROUP.sub("", line).replace("^", "").replace("_", "")


def speaker(line):
    m = SPEAKER.match(visible(line))
    return m.group(1).strip() if m else None


def leaves(node, path=()):
    """Yields (branch path, script) for a scene's script or its keyed branches."""
    if isinstance(node, list):
        yield path, node
    elif isinstance(node, dict):
        for key, value in node.items():
            yield from leaves(value, path + (key,))


COLOR = re.compile(r"\{[^}]*?\bcolor (\S+?)[,}]")


def norm(line):
    """A line as the player reads it. The colour of a word stays in: Illi speaks
    in light, so her green "o o" is not her blue one."""
    marked = COLOR.sub(lambda m: f" <{m.group(1)}> ", line)
    return " ".join(visible(marked).split()).lower()


def shared_share(branches):
    """Share of a keyed scene's lines that also stand in another branch."""
    seen = Counter()
    for _, script in branches:
        for text in set(norm(l) for l in script if norm(l)):
            seen[text] += 1
    total = shared = 0
    for _, script in branches:
        for l in script:
            text = norm(l)
            if not text:
                continue
            total += 1
            shared += seen[text] > 1
    return shared, total


def episode_number(name):
    m = re.match(r"s(\d+)e(\d+)", name)
    return (int(m.group(1)), int(m.group(2))) if m else None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    show_lines = "--lines" in sys.argv
    detail = "--detail" in sys.argv
    data = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "content", "data")
    files = sorted((f for f in glob.glob(os.path.join(data, "s*e*.json"))
                    if episode_number(os.path.basename(f))),
                   key=lambda f: (episode_number(os.path.basename(f)), f))
    joke_uses = defaultdict(lambda: defaultdict(set))  # joke -> season -> episode names
    over = 0
    print(f"{'episode':8} {'lines':>5} {'SARGE':>5} {'contr':>6} {'narr':>4} {'shared':>7}  speakers")
    for path in files:
        name = os.path.basename(path)[:-5]
        season, number = episode_number(name)
        try:
            content = json.load(open(path))
        except (OSError, ValueError) as error:
            print(f"{name}: cannot read: {error}")
            over += 1
            continue
        speakers = Counter()
        sarge = contracted = 0
        narration = []
        worst_share = (0, 0, None)
        scripts = []
        for index, scene in enumerate(content.get("text", [])):
            branches = list(leaves(scene))
            scripts += [l for _, s in branches for l in s]
            if len(branches) > 1:
                shared, total = shared_share(branches)
                if total and shared / total > (worst_share[0] / worst_share[1] if worst_share[1] else 0):
                    worst_share = (shared, total, index + 1)
        for chosen in content.get("chosenText", []) or []:
            scripts += [l for _, s in leaves(chosen) for l in ([s] if isinstance(s, str) else s)] \
                if isinstance(chosen, dict) else []
        for line in scripts:
            if not isinstance(line, str):
                continue
            text = visible(line).strip()
            who = speaker(line)
            if who:
                speakers[who] += 1
                if who == "SARGE":
                    sarge += 1
                    # What he quotes or sings is someone else's wording.
                    said = QUOTED.sub("", text.split(":", 1)[1])
                    if CONTRACTION.search(said):
                        contracted += 1
                        if show_lines:
                            print(f"  {name} SARGE contraction: {text[:110]}")
            elif text and not READOUT.match(text):
                narration.append(text)
            for joke, (only, pattern) in list(JOKES.items()) + list(THREADS.items()):
                if (only is None or who == only) and re.search(pattern, text):
                    joke_uses[joke][season].add(f"s{season}e{number}")
        share = worst_share[0] / worst_share[1] if worst_share[1] else 0.0
        pct = 100.0 * contracted / sarge if sarge else 0.0
        flags = []
        if sarge and pct > 6:
            flags.append("SARGE contractions")
        if narration:
            flags.append("narration")
        if share > 0.15:
            flags.append(f"branches share (scene {worst_share[2]})")
        over += bool(flags)
        top = ", ".join(f"{k} {v}" for k, v in speakers.most_common(None if detail else 6))
        print(f"{name:8} {len(scripts):5} {sarge:5} {pct:5.1f}% {len(narration):4} {100 * share:6.1f}%  {top}"
              + (f"  OVER: {'; '.join(flags)}" if flags else ""))
        if show_lines:
            for text in narration:
                print(f"  {name} no speaker: {text[:110]}")
    print()
    print("running jokes (episodes per season; OVER above two):")
    for joke in list(JOKES) + list(THREADS):
        if joke == next(iter(THREADS)):
            print("threads (come back on purpose; not held to two):")
        seasons = joke_uses.get(joke, {})
        parts = []
        for season in sorted(seasons):
            uses = sorted(seasons[season], key=episode_number)
            mark = " OVER" if len(uses) > 2 and season > 1 and joke in JOKES else ""
            over += bool(mark)
            parts.append(f"s{season}: {len(uses)} ({' '.join(uses)}){mark}")
        print(f"  {joke:30} " + ("; ".join(parts) if parts else "unused"))
    print(f"\n{over} figures over the standard (season 1's jokes are not held to it)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
