"""netplan and design() make the same design of the same network with the same options: every
field of summary.json that Python has (all but times, the version and the input files) and
every row of tree.csv, loops.csv and routes.csv.

The networks: netplan's test fixture, the bundled regional network and seeded random networks
full of ties (equal and zero costs, parallel links and self-links, several parts, links and
demands to unknown points, costs whose sums show any float noise)."""

import csv
import json
import os
import random
import subprocess
import warnings
from pathlib import Path

import pytest

import netstage

ROOT = Path(__file__).resolve().parents[2]
# CTest names the build's netplan (empty when it is not built); by hand, the source tree's build/
# folder is tried.
NETPLAN = os.environ.get("NETSTAGE_NETPLAN", str(ROOT / "build" / "tools" / "netplan" / "netplan"))
if not os.path.isfile(NETPLAN) or not os.access(NETPLAN, os.X_OK):
    pytest.skip(f"netplan is not built ({NETPLAN})", allow_module_level=True)

COLUMNS = {"points": ("id", "sup", "taille"), "links": ("id1", "id2", "cost", "built"),
           "demands": ("origin", "destination")}

# (netplan's options, design()'s keyword options): each looping option and each stop scenario.
OPTIONS = [
    ([], {}),
    (["--score", "points"], dict(score="points")),
    (["--no-per-cost"], dict(per_cost=False)),
    (["--score", "points", "--no-per-cost", "--hubs-on-one-loop"],
     dict(score="points", per_cost=False, hubs_on_one_loop=True)),
    (["--hubs-on-one-loop", "--stop-points", "60"], dict(hubs_on_one_loop=True, stop_points=60)),
    (["--stop-points", "80"], dict(stop_points=80)),
    (["--stop-points", "0"], dict(stop_points=0)),
    (["--stop-hubs", "100"], dict(stop_hubs=100)),
    (["--stop-large", "50", "--large-size", "300"], dict(stop_large=50, large_size=300)),
    (["--stop-taille", "90", "--score", "points"], dict(stop_taille=90, score="points")),
    (["--params", "1,0,0,70,0,0,250,1,5,1,2,1,95"],
     dict(params=[1, 0, 0, 70, 0, 0, 250, 1, 5, 1, 2, 1, 95])),
    (["--params", "2,0,1,50,0,101,-5,2,0,0,-1,1,101"],  # raw entries are taken as they are
     dict(params=[2, 0, 1, 50, 0, 101, -5, 2, 0, 0, -1, 1, 101])),
]


TIES = [0.0, 0.0, 0.1, 0.2, 0.3, 1.0, 1.0, 2.5, 656.01, 1e-3, 7.0]
# Costs whose decimals span the whole range of doubles, down to the subnormals.
SPREAD = [1e300, 1e-300, 0.1, 3.3333333333333335e-7, 123456789.123, 5e-324, 2.5e-310,
          1.7976931348623157e305, 0.0]


def random_network(folder, seed, costs=TIES):
    """A network of several parts (three of more than 100 points, so that sub-networks are
    listed, and points on no link), with costs drawn from a handful of values (many ties, zeros,
    decimals such as 0.1 whose sums are noisy in binary; or ``SPREAD``), parallel links, self-links, links and
    demands to points that do not exist, and demands from a point to itself."""
    rng = random.Random(seed)
    sizes = [150, 120, 101, 30, 5, 2]
    ids = rng.sample(range(-500, 5000), sum(sizes) + 8)
    points = [(i, int(rng.random() < 0.15), rng.choice([0, 0, 1, 5, 120, 300, 800]))
              for i in ids]
    links, at = [], 0
    for size in sizes:  # no link joins two parts: each gets a tree of its own
        part, at = ids[at:at + size], at + size
        for _ in range(size * 2):
            a, b = rng.choice(part), rng.choice(part)
            links.append((a, b, rng.choice(costs), int(rng.random() < 0.2)))
    links += [links[k][:3] + (0,) for k in rng.sample(range(len(links)), 30)]  # parallel
    links += [(rng.choice(ids), 99999, 1.0, 0), (99998, rng.choice(ids), 0.0, 1)]  # unknown ends
    rng.shuffle(links)
    demands = [(rng.choice(ids), rng.choice(ids)) for _ in range(60)]
    demands += [(ids[0], ids[0]), (ids[1], 99999), (99998, ids[2])]
    for name, rows in (("points", points), ("links", links), ("demands", demands)):
        with open(folder / f"{name}.csv", "w", newline="") as f:
            w = csv.writer(f)
            w.writerow(COLUMNS[name])
            w.writerows((repr(v) if isinstance(v, float) else v for v in r) for r in rows)
    return folder


def read_tables(folder):
    """The columns of the three files, by name, as design() takes them: costs as floats, the
    other columns as integers."""
    tables = {}
    for name, columns in COLUMNS.items():
        with open(folder / f"{name}.csv", newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        tables[name] = {c: [float(r[c]) if c == "cost" else int(r[c]) for r in rows]
                        for c in columns}
    return tables["points"], tables["links"], tables["demands"]


def read_rows(file):
    """The rows of tree.csv, loops.csv or routes.csv as the Python rows are: two identifiers and a
    cost (columns netplan adds after them, such as lengths, are left out)."""
    with open(file, newline="") as f:
        return [(int(r[0]), int(r[1]), float(r[2])) for r in list(csv.reader(f))[1:]]


# What only netplan measures: its map's coverage curve, lengths from coordinates, and the looping
# method's report (the optimal looping and its bounds need netplan's solver).
NETPLAN_ONLY = ("coverage_curve", "lengths_km", "looping")
# Options of netplan's own outputs: design.gpkg's coordinate system.
NETPLAN_ONLY_OPTIONS = ("crs",)


def comparable(summary):
    """summary.json without what Python cannot have: times, the version, the input files, and
    what only netplan measures."""
    summary = {k: v for k, v in summary.items() if k not in ("netplan",) + NETPLAN_ONLY}
    summary["input"] = {k: v for k, v in summary["input"].items() if k not in ("source", "files")}
    summary["options"] = {k: v for k, v in summary["options"].items() if k not in NETPLAN_ONLY_OPTIONS}
    summary["stages"] = {k: {f: v for f, v in s.items() if f != "ms"}
                         for k, s in summary["stages"].items() if k != "netplan"}
    return summary


def differences(a, b, at=""):
    """The paths where two JSON values differ, key order of objects included."""
    if isinstance(a, dict) and isinstance(b, dict):
        if list(a) != list(b):
            return [f"{at or '/'}: keys {list(a)} != {list(b)}"]
        return [d for k in a for d in differences(a[k], b[k], f"{at}/{k}")]
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [d for k, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{at}/{k}")]
    same = a == b and type(a) is type(b) or (
        isinstance(a, (int, float)) and isinstance(b, (int, float))
        and not isinstance(a, bool) and not isinstance(b, bool) and a == b)
    return [] if same else [f"{at}: netplan {a!r}, Python {b!r}"]


@pytest.fixture(scope="module")
def networks(tmp_path_factory):
    made = {"fixture": ROOT / "tools" / "netplan" / "tests" / "fixture",
            "regional": ROOT / "examples" / "regional"}
    for seed in (1, 2, 3):
        made[f"random {seed}"] = random_network(tmp_path_factory.mktemp(f"random{seed}"), seed)
    made["random spread"] = random_network(tmp_path_factory.mktemp("spread"), 21, SPREAD)
    return made


@pytest.mark.parametrize("network", ["fixture", "regional", "random 1", "random 2", "random 3",
                                     "random spread"])
@pytest.mark.parametrize("args, options", OPTIONS,
                         ids=[" ".join(args) or "defaults" for args, _ in OPTIONS])
def test_netplan_and_design_agree(networks, network, args, options, tmp_path):
    folder = networks[network]
    out = tmp_path / "out"
    run = subprocess.run([NETPLAN, "design", str(folder), "--out", str(out), "--quiet", *args],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", netstage.UnknownPointWarning)
        d = netstage.design(*read_tables(folder), **options)
    python = d.summary.to_dict()
    for stage in python["stages"].values():
        stage.pop("ms")
    netplan = comparable(json.loads((out / "summary.json").read_text()))
    assert differences(netplan, python) == []
    for stage in ("tree", "loops", "routes"):
        assert read_rows(out / f"{stage}.csv") == getattr(d, stage).as_rows(), stage
