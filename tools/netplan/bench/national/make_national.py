#!/usr/bin/python3
"""make_national.py N OUT_DIR [--seed S] -- the inputs of a national design, without links.

N points over 5..15 E, 47..55 N (about Germany, 700 x 900 km): 60% in towns (a town's share of
them falling as 1/rank, spread around its centre by 1 to 6 km), 40% uniform over the region;
coordinates to 6 decimals, no two points alike. Exactly N/100 points (at least 1) are hubs,
drawn at random; taille is uniform in 1 .. 20000. OUT_DIR receives:

  points.csv            id,sup,taille,lon,lat (ids 1 .. N)
  nearest/demands.csv   every point that is not a hub to its nearest hub (great-circle distance
                        on the sphere; of hubs equally near, the smallest id), in id order
  random/demands.csv    10^4 pairs of distinct points drawn at random (--pairs)

The links come from `netplan candidates` (run_national.py). The same N and seed give the same
bytes.
"""
import argparse
import os

import numpy as np

LON = (5.0, 15.0)
LAT = (47.0, 55.0)
EARTH_KM = 6371.0
TOWN_SHARE = 0.6
POINTS_PER_TOWN = 2000
BLOCK = 2048


def draw_points(n, rng):
    """Lon, lat as whole micro-degrees, distinct."""
    towns = max(1, n // POINTS_PER_TOWN)
    centre_lon = rng.uniform(*LON, towns)
    centre_lat = rng.uniform(*LAT, towns)
    weight = 1.0 / np.arange(1, towns + 1)
    spread_km = 1.0 + 5.0 * np.sqrt(weight)
    lon = np.empty(n)
    lat = np.empty(n)
    todo = np.arange(n)
    while len(todo):
        k = len(todo)
        in_town = rng.random(k) < TOWN_SHARE
        town = rng.choice(towns, k, p=weight / weight.sum())
        r_km = spread_km[town] * rng.standard_normal((2, k))
        t_lat = centre_lat[town] + np.degrees(r_km[1] / EARTH_KM)
        t_lon = centre_lon[town] + np.degrees(r_km[0] / EARTH_KM) / np.cos(np.radians(t_lat))
        u_lon = rng.uniform(*LON, k)
        u_lat = rng.uniform(*LAT, k)
        lon[todo] = np.where(in_town, t_lon, u_lon)
        lat[todo] = np.where(in_town, t_lat, u_lat)
        # Towns near the border spill over it: those points are drawn again.
        inside = (lon >= LON[0]) & (lon <= LON[1]) & (lat >= LAT[0]) & (lat <= LAT[1])
        ilon = np.round(lon * 1e6).astype(np.int64)
        ilat = np.round(lat * 1e6).astype(np.int64)
        key = np.where(inside, ilon * 1_000_000_000 + ilat, -1 - np.arange(n))
        _, first = np.unique(key, return_index=True)
        keep = np.zeros(n, bool)
        keep[first] = True
        todo = np.flatnonzero(~(keep & inside))
    return ilon, ilat


def unit_vectors(ilon, ilat):
    lon = np.radians(ilon / 1e6)
    lat = np.radians(ilat / 1e6)
    return np.stack([np.cos(lat) * np.cos(lon), np.cos(lat) * np.sin(lon), np.sin(lat)], axis=1)


def nearest_hubs(xyz, hubs):
    """Index into hubs of each point's nearest hub: the largest dot product of unit vectors is the
    smallest angle; argmax takes the first of equals, and hubs are in id order."""
    h = xyz[hubs].T.copy()
    out = np.empty(len(xyz), np.int64)
    for lo in range(0, len(xyz), BLOCK):
        out[lo:lo + BLOCK] = np.argmax(xyz[lo:lo + BLOCK] @ h, axis=1)
    return out


def random_pairs(n, count, rng):
    o = rng.integers(0, n, count)
    d = rng.integers(0, n - 1, count)
    d += d >= o  # never the origin itself
    return o, d


def write_demands(path, origins, destinations):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("origin,destination\n")
        f.writelines(f"{o + 1},{d + 1}\n" for o, d in zip(origins.tolist(), destinations.tolist()))


def make(n, out, seed=1, pairs=10_000):
    if n < 2:
        raise SystemExit("make_national.py: N must be at least 2")
    rng = np.random.default_rng(seed)
    ilon, ilat = draw_points(n, rng)
    hubs = np.sort(rng.choice(n, max(1, n // 100), replace=False))
    sup = np.zeros(n, np.int64)
    sup[hubs] = 1
    taille = rng.integers(1, 20001, n)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "points.csv"), "w") as f:
        f.write("id,sup,taille,lon,lat\n")
        f.writelines(f"{i + 1},{s},{t},{x // 1_000_000}.{x % 1_000_000:06d},{y // 1_000_000}.{y % 1_000_000:06d}\n"
                     for i, (s, t, x, y) in enumerate(zip(sup.tolist(), taille.tolist(), ilon.tolist(), ilat.tolist())))
    near = hubs[nearest_hubs(unit_vectors(ilon, ilat), hubs)]
    others = np.flatnonzero(sup == 0)
    write_demands(os.path.join(out, "nearest", "demands.csv"), others, near[others])
    o, d = random_pairs(n, pairs, rng)
    write_demands(os.path.join(out, "random", "demands.csv"), o, d)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("n", type=int)
    ap.add_argument("out")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--pairs", type=int, default=10_000, help="random demands (default 10^4)")
    a = ap.parse_args()
    make(a.n, a.out, a.seed, a.pairs)


if __name__ == "__main__":
    main()
