#!/usr/bin/env python3
"""make_city.py OUT_DIR [--blocks N] [--seed S]

Writes a small made-up city for the map and page tests: OUT_DIR/streets.geojson, a street grid of
N x N blocks (some 120 m each; every fourth street a secondary road, the others residential, a
footway across the middle that is not dug, a few dead ends), and OUT_DIR/sites/ with points.csv
(a site near every other junction, a little off the street, two hubs) and demands.csv (from the
hubs to some sites, with volumes). Streets share their junctions' exact coordinates, as OSM ways
share nodes, so the road graph is noded there.
"""
import argparse
import json
import os
import random


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--blocks", type=int, default=8)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    n = a.blocks
    lon0, lat0, dlon, dlat = 8.60, 50.10, 0.0017, 0.0011  # some 120 m a block at 50° N
    x = lambda c: round(lon0 + c * dlon, 7)
    y = lambda r: round(lat0 + r * dlat, 7)
    features = []

    def street(coords, cls):
        features.append({"type": "Feature", "properties": {"highway": cls},
                         "geometry": {"type": "LineString", "coordinates": coords}})

    for r in range(n + 1):
        street([[x(c), y(r)] for c in range(n + 1)], "secondary" if r % 4 == 0 else "residential")
    for c in range(n + 1):
        street([[x(c), y(r)] for r in range(n + 1)], "secondary" if c % 4 == 0 else "residential")
    street([[x(0), y(n / 2 + 0.5)], [x(n), y(n / 2 + 0.5)]], "footway")
    for k in range(3):  # dead ends off the east side
        street([[x(n), y(2 * k + 1)], [x(n + 0.6), y(2 * k + 1)]], "service")
    os.makedirs(os.path.join(a.out, "sites"), exist_ok=True)
    with open(os.path.join(a.out, "streets.geojson"), "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f)

    sites = []
    for r in range(n + 1):
        for c in range(n + 1):
            if (r + c) % 2 == 0:
                sites.append((x(c) + 0.00012, y(r) + 0.00007))
    for k in range(3):
        sites.append((x(n + 0.6), y(2 * k + 1) + 0.00005))
    hubs = {0, len(sites) // 2}
    with open(os.path.join(a.out, "sites", "points.csv"), "w", encoding="utf-8") as f:
        f.write("id,sup,taille,lon,lat,name\n")
        for k, (lon, lat) in enumerate(sites):
            f.write(f"{k + 1},{1 if k in hubs else 0},{rnd.randint(1, 400)},{lon:.7f},{lat:.7f},"
                    f"{'Central ' if k in hubs else 'Cabinet '}{k + 1}\n")
    with open(os.path.join(a.out, "sites", "demands.csv"), "w", encoding="utf-8") as f:
        f.write("origin,destination,volume\n")
        for k in range(len(sites)):
            if k not in hubs and k % 3 != 2:
                f.write(f"{min(hubs) + 1 if k % 2 else max(hubs) + 1},{k + 1},{rnd.choice([1, 2, 5, 10, 40])}\n")


if __name__ == "__main__":
    main()
