#!/usr/bin/env python3
"""Sites for the streets example: N places beside the streets of an OpenStreetMap file.

Usage: make_sites.py STREETS.osm[.bz2] N SEED > points.csv

Each site stands at most 30 m from a node of a way whose highway tag is dug by netplan's default
trench-cost table, on the largest part of those streets (ways joined where they share a node), so
that every site can be reached along them. The first two sites are hubs (sup 1); taille is 1 to 50
homes. The same file, N and SEED give the same sites.
"""
import bz2
import math
import random
import sys
import xml.etree.ElementTree as ET

DUG = {"trunk", "trunk_link", "primary", "primary_link", "secondary", "secondary_link", "tertiary",
       "tertiary_link", "unclassified", "road", "residential", "living_street", "pedestrian", "service",
       "track"}


def main(path, n, seed):
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rb") as f:
        root = ET.parse(f).getroot()
    place = {e.get("id"): (float(e.get("lon")), float(e.get("lat"))) for e in root.iter("node")}
    ways = []
    for w in root.iter("way"):
        tags = {t.get("k"): t.get("v") for t in w.iter("tag")}
        if tags.get("highway") in DUG:
            ways.append([r.get("ref") for r in w.iter("nd") if r.get("ref") in place])
    up = {}

    def find(x):
        while up.setdefault(x, x) != x:
            up[x] = up[up[x]]
            x = up[x]
        return x

    for w in ways:
        for a, b in zip(w, w[1:]):
            up[find(a)] = find(b)
    size = {}
    for w in ways:
        for v in w:
            size[find(v)] = size.get(find(v), 0) + 1
    main_part = max(size, key=size.get)
    nodes = sorted({v for w in ways for v in w if find(v) == main_part})
    rng = random.Random(seed)
    print("id,sup,taille,lon,lat")
    for i, v in enumerate(rng.sample(nodes, min(n, len(nodes)))):
        lon, lat = place[v]
        dx, dy = rng.uniform(-21, 21), rng.uniform(-21, 21)
        lon += dx / (111320 * math.cos(math.radians(lat)))
        lat += dy / 110574
        print(f"{i + 1},{1 if i < 2 else 0},{rng.randint(1, 50)},{lon:.7f},{lat:.7f}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
