#!/usr/bin/env python3
"""make_network.py OUT_DIR POINTS [--no-coordinates] [--seed S] [--demands K] [--all-built]

Writes a synthetic planning input (points.csv, links.csv, demands.csv) of POINTS points for the map
and page tests: a jittered grid over a region the size of a country, each point linked to its right,
lower and diagonal neighbours (about three candidate links per point, cost = length in km), one
point in twenty on an existing (built) link, one in 97 a hub, names with accents, and a few
islands that no link reaches, so the design has several parts and some demands cannot be routed.
"""
import argparse
import math
import os
import random


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("points", type=int)
    ap.add_argument("--no-coordinates", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--demands", type=int, default=0, help="how many demands (default: one per 20 points)")
    ap.add_argument("--all-built", action="store_true", help="every link existing (built = 1): the most links a page draws")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    os.makedirs(a.out, exist_ok=True)

    side = max(2, int(math.ceil(math.sqrt(a.points))))
    lon0, lat0, span = 6.0, 47.5, 8.0  # degrees of latitude covered by the grid
    step = span / side
    ids, pos = [], {}
    stems = ["Émile", "Zürich", "Łódź", "Saint-Étienne", "Göttingen", "Ærøskøbing", "Noé", "Brno"]
    with open(os.path.join(a.out, "points.csv"), "w", encoding="utf-8") as f:
        f.write("id,sup,taille" + ("" if a.no_coordinates else ",lon,lat") + ",name\n")
        for k in range(a.points):
            r, c = divmod(k, side)
            pid = 100000 + k
            lon = lon0 + (c + rnd.uniform(-0.4, 0.4)) * step * 1.5
            lat = lat0 + (r + rnd.uniform(-0.4, 0.4)) * step
            hub = 1 if k % 97 == 7 else 0
            taille = int(rnd.paretovariate(1.3) * 200)
            name = f"{stems[k % len(stems)]} {k}"
            ids.append(pid)
            pos[(r, c)] = pid
            coords = "" if a.no_coordinates else f",{lon:.5f},{lat:.5f}"
            f.write(f"{pid},{hub},{taille}{coords},{name}\n")

    islands = set(ids[len(ids) // 3: len(ids) // 3 + max(1, a.points // 5000)])
    with open(os.path.join(a.out, "links.csv"), "w") as f:
        f.write("id1,id2,cost,built\n")
        for (r, c), pid in pos.items():
            for dr, dc in ((0, 1), (1, 0), (1, 1)):
                q = pos.get((r + dr, c + dc))
                if q is None or pid in islands or q in islands:
                    continue
                km = math.hypot(dc * 1.5 * 0.63, dr) * step * 111.2 * rnd.uniform(1.0, 1.6)
                built = 1 if a.all_built or rnd.random() < 0.05 else 0
                f.write(f"{pid},{q},{km:.3f},{built}\n")

    hubs = [p for k, p in enumerate(ids) if k % 97 == 7]
    with open(os.path.join(a.out, "demands.csv"), "w") as f:
        f.write("origin,destination\n")
        for _ in range(a.demands or max(1, a.points // 20)):
            f.write(f"{rnd.choice(ids)},{rnd.choice(hubs) if hubs else rnd.choice(ids)}\n")
        for p in sorted(islands)[:5]:
            f.write(f"{p},{ids[0]}\n")


if __name__ == "__main__":
    main()
