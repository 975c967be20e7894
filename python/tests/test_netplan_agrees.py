"""netplan and design() make the same outputs of the same network with the same options: every
file of OUT_DIR, written by Design.write and by `netplan design`, compared file by file with the
times left out (design.gpkg layer by layer, feature by feature).

The networks: netplan's test fixture (with coordinates: lengths, maps), the bundled regional
network, the regional points alone (candidates made from them) and seeded random networks full of
ties (equal and zero costs, parallel links and self-links, several parts, links and demands to
unknown points, costs whose sums show any float noise). Each is given to design() as the
folder's path (the same reader as netplan's) and as pandas DataFrames read from its files (the
host's columns under the same rules)."""

import csv
import json
import os
import random
import re
import subprocess
import warnings
from pathlib import Path

import pandas as pd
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

# (netplan's options, design()'s keyword options): the looping options, the stop scenarios, the
# raw table, the optimal looping and the outputs' own options.
OPTIONS = [
    ([], {}),
    (["--score", "points", "--no-per-cost", "--hubs-on-one-loop"],
     dict(score="points", per_cost=False, hubs_on_one_loop=True)),
    (["--stop-points", "80"], dict(stop_points=80)),
    (["--stop-large", "50", "--large-size", "300", "--stop-taille", "90"],
     dict(stop_large=50, large_size=300, stop_taille=90)),
    (["--params", "2,0,1,50,0,101,-5,2,0,0,-1,1,101"],  # raw entries are taken as they are
     dict(params=[2, 0, 1, 50, 0, 101, -5, 2, 0, 0, -1, 1, 101])),
    (["--looping", "optimal", "--time-limit", "20", "--stop-points", "90"],
     dict(looping="optimal", time_limit=20, stop_points=90)),
    (["--crs", "EPSG:3857", "--tiles", "https://{s}.tiles.example.org/{z}/{x}/{y}.png",
      "--tiles-subdomains", "a,b"],
     dict(crs="EPSG:3857", tiles="https://{s}.tiles.example.org/{z}/{x}/{y}.png",
          tiles_subdomains=["a", "b"])),
]

TIES = [0.0, 0.0, 0.1, 0.2, 0.3, 1.0, 1.0, 2.5, 656.01, 1e-3, 7.0]
# Costs whose decimals span the whole range of doubles, down to the subnormals.
SPREAD = [1e300, 1e-300, 0.1, 3.3333333333333335e-7, 123456789.123, 5e-324, 2.5e-310,
          1.7976931348623157e305, 0.0]


def random_network(folder, seed, costs=TIES):
    """A network of several parts (three of more than 100 points, so that sub-networks are
    listed, and points on no link), with costs drawn from a handful of values (many ties, zeros,
    decimals such as 0.1 whose sums are noisy in binary; or ``SPREAD``), parallel links,
    self-links, links and demands to points that do not exist, and demands from a point to
    itself."""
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


def points_alone(folder):
    """The regional points without their links: the candidates are made from the coordinates."""
    source = ROOT / "examples" / "regional"
    for name in ("points.csv", "demands.csv"):
        (folder / name).write_bytes((source / name).read_bytes())
    return folder


@pytest.fixture(scope="module")
def networks(tmp_path_factory):
    made = {"fixture": ROOT / "tools" / "netplan" / "tests" / "fixture",
            "regional": ROOT / "examples" / "regional",
            "regional points": points_alone(tmp_path_factory.mktemp("points"))}
    for seed in (1, 2):
        made[f"random {seed}"] = random_network(tmp_path_factory.mktemp(f"random{seed}"), seed)
    made["random spread"] = random_network(tmp_path_factory.mktemp("spread"), 21, SPREAD)
    return made


def frames_of(folder):
    """The folder's files as a planner reads them with pandas: DataFrames of their columns."""
    read = {name: pd.read_csv(folder / f"{name}.csv", dtype={"name": str}, keep_default_na=False)
            for name in COLUMNS if (folder / f"{name}.csv").is_file()}
    return read["points"], read.get("links"), read.get("demands")


TIMES = re.compile(r'"(\w*_ms|ms|\w*seconds|created|written)": *-?[0-9.e+-]+|"(created|written|'
                   r'time)": *"[^"]*"')


def without_times(text):
    return TIMES.sub(r'"\1\2": 0', text)


def scrubbed_json(path, provenance):
    """A JSON output with its times zeroed; with ``provenance`` False, without where the input
    came from (a folder's path and files, or a host's tables), which is all that differs."""
    value = json.loads(without_times(path.read_text()))
    if not provenance and isinstance(value, dict) and "input" in value:
        for key in ("source", "files"):
            value["input"].pop(key, None)
    if not provenance:
        value.pop("inputs", None)  # the stamp's digests of the input files
    return value


def gpkg_features(path):
    import fiona

    layers = {}
    for layer in fiona.listlayers(path):
        with fiona.open(path, layer=layer) as src:
            rows = [(dict(f["properties"]), f["geometry"] and dict(f["geometry"]))
                    for f in src]
        layers[layer] = json.loads(without_times(json.dumps(rows, default=str)))
    return layers


def compare_outputs(netplan_dir, python_dir, provenance):
    names = sorted(p.name for p in netplan_dir.iterdir())
    assert sorted(p.name for p in python_dir.iterdir()) == names
    for name in names:
        a, b = netplan_dir / name, python_dir / name
        if name.endswith(".json"):
            assert scrubbed_json(a, provenance) == scrubbed_json(b, provenance), name
        elif name.endswith(".gpkg"):
            assert gpkg_features(a) == gpkg_features(b), name
        elif name.endswith((".svg", ".html")) and not provenance:
            continue  # titled after the input folder, which a host's tables have not
        else:
            assert without_times(a.read_text()) == without_times(b.read_text()), name


CASES = [(n, a, o) for n in ("fixture", "regional", "random 1", "random 2", "random spread")
         for a, o in OPTIONS] + [
    ("regional points", ["--candidates", "--neighbours", "4", "--cost-per-km", "2.5"],
     dict(candidates=True, neighbours=4, cost_per_km=2.5)),
]


@pytest.mark.parametrize("form", ["path", "frames"])
@pytest.mark.parametrize("network, args, options", CASES,
                         ids=[f"{n}: {' '.join(a) or 'defaults'}" for n, a, _ in CASES])
def test_netplan_and_design_write_the_same_files(networks, network, args, options, form,
                                                 tmp_path):
    folder = networks[network]
    run = subprocess.run([NETPLAN, "design", str(folder), "--out", str(tmp_path / "netplan"),
                          "--quiet", *args], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", netstage.InputWarning)
        d = netstage.design(*((folder,) if form == "path" else frames_of(folder)), **options)
    d.write(tmp_path / "python")
    compare_outputs(tmp_path / "netplan", tmp_path / "python", provenance=form == "path")
