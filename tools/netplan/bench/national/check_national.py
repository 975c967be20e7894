#!/usr/bin/python3
"""check_national.py [NETPLAN] -- the national inputs on a small size, checked against a plain
reading of their rules; with NETPLAN, the driver's table from a tiny run of it."""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_national  # noqa: E402

N, PAIRS = 3000, 500


def rows(path):
    with open(path) as f:
        return [line.rstrip("\n").split(",") for line in f][1:]


def great_circle(a, b):
    (lon1, lat1), (lon2, lat2) = (map(math.radians, a), map(math.radians, b))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return 2 * make_national.EARTH_KM * math.asin(math.sqrt(h))


def check_inputs(tmp):
    a, b, c = (os.path.join(tmp, x) for x in "abc")
    make_national.make(N, a, seed=5, pairs=PAIRS)
    make_national.make(N, b, seed=5, pairs=PAIRS)
    make_national.make(N, c, seed=6, pairs=PAIRS)
    for f in ("points.csv", "nearest/demands.csv", "random/demands.csv"):
        same = open(os.path.join(a, f)).read() == open(os.path.join(b, f)).read()
        assert same, f"{f}: one seed, different files"
    assert open(os.path.join(a, "points.csv")).read() != open(os.path.join(c, "points.csv")).read()

    pts = rows(os.path.join(a, "points.csv"))
    assert [int(r[0]) for r in pts] == list(range(1, N + 1))
    xy = {int(r[0]): (float(r[3]), float(r[4])) for r in pts}
    assert len(set(xy.values())) == N, "two points alike"
    assert all(5 <= x <= 15 and 47 <= y <= 55 for x, y in xy.values())
    hubs = [int(r[0]) for r in pts if r[1] == "1"]
    assert len(hubs) == N // 100 and all(r[1] in "01" for r in pts)
    assert all(1 <= int(r[2]) <= 20000 for r in pts)

    near = rows(os.path.join(a, "nearest/demands.csv"))
    assert [int(o) for o, _ in near] == sorted(set(xy) - set(hubs)), "not every other point in id order"
    for o, d in near:
        dist = {h: great_circle(xy[int(o)], xy[h]) for h in hubs}
        best = min(dist.values())
        assert int(d) in dist and dist[int(d)] <= best + 1e-6, f"{o}: {d} is not its nearest hub"

    pairs = rows(os.path.join(a, "random/demands.csv"))
    assert len(pairs) == PAIRS
    assert all(o != d and 1 <= int(o) <= N and 1 <= int(d) <= N for o, d in pairs)


def check_driver(netplan, tmp):
    out = subprocess.run([sys.executable, os.path.join(HERE, "run_national.py"), netplan, "--sizes", "200,400",
                          "--work", os.path.join(tmp, "w"), "--timeout", "120",
                          "--design-args", "--time-limit 0.1"],
                         check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    head = [c.strip() for c in lines[0].split("|")]
    for n in ("200", "400"):
        for s in ("nearest", "random"):
            row = next((line for line in lines if line.startswith(f"| {n} | {s} |")), None)
            assert row, f"no row for {n} {s}:\n{out}"
            cells = dict(zip(head, (c.strip() for c in row.split("|"))))
            for col in ("reading", "Kruskal", "Bouclage", "Dijkstra", "measuring", "writing", "whole", "peak MB"):
                assert cells.get(col), f"{n} {s}: no {col}:\n{out}"
    assert any(line.startswith("| nearest | 200 → 400 |") for line in lines), out


def main():
    with tempfile.TemporaryDirectory() as tmp:
        check_inputs(tmp)
        if len(sys.argv) > 1:
            check_driver(sys.argv[1], tmp)
    print("ok")


if __name__ == "__main__":
    main()
