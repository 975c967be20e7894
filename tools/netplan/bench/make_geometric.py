#!/usr/bin/env python3
"""make_geometric.py N K SEED OUT_DIR -- a random geometric network as netplan's three CSV files.

N points uniform in the unit square; each point's K nearest others are candidate links (each pair
once), cost = the distance rounded to 6 decimals; no built link. One point in a hundred is a hub;
taille is uniform in 1 .. 20000 (so about half the points are large at the default 10000);
N demands between random points.
"""
import os
import sys

import numpy as np


def main():
    n, k, seed, out = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rng = np.random.default_rng(seed)
    xy = rng.random((n, 2))
    pairs = set()
    for lo in range(0, n, 1000):
        block = xy[lo:lo + 1000]
        d = ((block[:, None, :] - xy[None, :, :]) ** 2).sum(axis=2)
        d[np.arange(len(block)), np.arange(lo, lo + len(block))] = np.inf
        near = np.argpartition(d, k, axis=1)[:, :k]
        for i, row in enumerate(near):
            for j in row:
                a, b = lo + i, int(j)
                pairs.add((min(a, b), max(a, b)))
    os.makedirs(out, exist_ok=True)
    sup = rng.random(n) < 0.01
    taille = rng.integers(1, 20001, n)
    with open(os.path.join(out, "points.csv"), "w") as f:
        f.write("id,sup,taille\n")
        for i in range(n):
            f.write(f"{i + 1},{int(sup[i])},{taille[i]}\n")
    with open(os.path.join(out, "links.csv"), "w") as f:
        f.write("id1,id2,cost,built\n")
        for a, b in sorted(pairs):
            f.write(f"{a + 1},{b + 1},{np.hypot(*(xy[a] - xy[b])):.6f},0\n")
    with open(os.path.join(out, "demands.csv"), "w") as f:
        f.write("origin,destination\n")
        for o, d in rng.integers(1, n + 1, (n, 2)):
            f.write(f"{o},{d}\n")


if __name__ == "__main__":
    main()
