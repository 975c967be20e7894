#!/usr/bin/env python3
"""Checks that netplan's rooms include only downwards: each folder of src/ may include its own
headers and those of the rooms below it, never one above (an include that climbs back up ties a
lower room to a higher one). Run with the src/ folder; exits 1 naming each climbing include."""

import re
import sys
from pathlib import Path

# From the ground floor up; rooms on one line stand side by side and do not include each other.
FLOORS = [
    ["base"],
    ["inputs", "folder"],
    ["gis"],
    ["candidates"],
    ["roads"],
    ["stages", "failures"],
    ["planning", "steiner"],
    ["measures"],
    ["style"],
    ["reports", "maps"],
    ["core"],
    ["app"],
]
# Below every room: the libraries' headers and the shared code beside them.
OUTSIDE = {"netstage1.h", "netstage2.h", "netstage3.h", "common"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(src: Path) -> int:
    floor = {room: i for i, rooms in enumerate(FLOORS) for room in rooms}
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        room = path.relative_to(src).parts[0]
        if room not in floor:
            problems.append(f"{path.relative_to(src)}: in no room (rooms: {', '.join(floor)})")
            continue
        for n, line in enumerate(path.read_text().splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1).split("/")[0]
            if target in OUTSIDE or "/" not in m.group(1):
                continue
            if target not in floor:
                problems.append(f"{path.relative_to(src)}:{n}: includes {m.group(1)}, in no room")
            elif target != room and floor[target] >= floor[room]:
                problems.append(f"{path.relative_to(src)}:{n}: {room} includes {m.group(1)}, "
                                f"which is not below it")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
