#!/usr/bin/env python3
"""same_outputs.py OLD_NETPLAN NEW_NETPLAN WORK_DIR -- runs two netplan builds on the same inputs and
says where what a planner sees differs: exit status, stdout and stderr (times masked), and every file
of every output folder byte for byte, but for the times in summary.json (its "ms" and
"solver_seconds" keys), the solver's seconds in the maps' looping line, and the time of last change
that GDAL stamps into design.gpkg's gpkg_contents (the GeoPackage is compared as its SQL dump).

The inputs: the bundled regional example (CSV, its GeoPackage, the same as GeoJSON files and as
Shapefiles, and its points alone with --candidates), the test fixture (greedy, --looping optimal,
--tiles, --crs, --quiet, without coordinates), `netplan candidates`, and refusals (bad input, an
OUT_DIR that may not be replaced, an unknown option). Exit status 1 when anything differs."""
import difflib
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
REGIONAL = os.path.join(ROOT, "examples", "regional")
FIXTURE = os.path.join(ROOT, "tools", "netplan", "tests", "fixture")
TIME = re.compile(r" *\d+(\.\d+)? ms\b|solver \d+(\.\d+)? s\b")


def run(cmd, cwd=None):
    p = subprocess.run(cmd, capture_output=True, text=True, cwd=cwd)
    return p.returncode, p.stdout, p.stderr


def make_inputs(work):
    src = os.path.join(work, "inputs")
    if os.path.isdir(src):
        return src
    os.makedirs(src)
    subprocess.run([os.path.join(REGIONAL, "make_gpkg.sh"), os.path.join(src, "gpkg")], check=True,
                   capture_output=True)
    gpkg = os.path.join(src, "gpkg", "regional.gpkg")
    for fmt, ext, name in (("GeoJSON", "geojson", "geojson"), ("ESRI Shapefile", "shp", "shapefile")):
        d = os.path.join(src, name)
        os.makedirs(d)
        for layer in ("points", "links", "demands"):
            subprocess.run(["ogr2ogr", "-f", fmt, os.path.join(d, layer + "." + ext), gpkg, layer],
                           check=True, capture_output=True)
    plain = os.path.join(src, "plain")  # the fixture without coordinates
    os.makedirs(plain)
    for f in ("links.csv", "demands.csv"):
        shutil.copy(os.path.join(FIXTURE, f), plain)
    with open(os.path.join(FIXTURE, "points.csv")) as f:
        rows = [line.rstrip("\n").split(",") for line in f]
    keep = [i for i, c in enumerate(rows[0]) if c.strip().lower() not in ("lon", "lat")]
    with open(os.path.join(plain, "points.csv"), "w") as f:
        for r in rows:
            f.write(",".join(r[i] for i in keep) + "\n")
    bad = os.path.join(src, "bad")  # a negative cost
    shutil.copytree(FIXTURE, bad)
    with open(os.path.join(bad, "links.csv")) as f:
        lines = f.read().split("\n")
    parts = lines[1].split(",")
    parts[2] = "-1"
    lines[1] = ",".join(parts)
    with open(os.path.join(bad, "links.csv"), "w") as f:
        f.write("\n".join(lines))
    stranger = os.path.join(src, "stranger")  # an OUT_DIR netplan did not write
    os.makedirs(stranger)
    with open(os.path.join(stranger, "notes.txt"), "w") as f:
        f.write("mine\n")
    return src


def cases(src):
    g = os.path.join(src, "gpkg")
    stop = ["--stop-points", "80"]
    tiles = ["--tiles", "https://{s}.tile.example.org/{z}/{x}/{y}.png"]
    return [
        ("regional", ["design", REGIONAL, "--out", "OUT"] + stop),
        ("regional-optimal", ["design", REGIONAL, "--out", "OUT", "--looping", "optimal"] + stop),
        ("regional-gpkg", ["design", os.path.join(g, "regional.gpkg"), "--out", "OUT", "--crs", "input"]),
        ("regional-geojson", ["design", os.path.join(src, "geojson"), "--out", "OUT"] + stop),
        ("regional-shapefile", ["design", os.path.join(src, "shapefile"), "--out", "OUT", "--crs", "EPSG:3857"]),
        ("regional-candidates", ["design", os.path.join(g, "regional-points.gpkg"), "--candidates", "--out", "OUT"]
         + stop),
        ("regional-candidates-costed", ["design", os.path.join(g, "regional-points.gpkg"), "--candidates",
                                        "--cost-fixed", "2", "--cost-per-km", "1.5", "--out", "OUT",
                                        "--looping", "optimal"]),
        ("fixture", ["design", FIXTURE, "--out", "OUT"]),
        ("fixture-optimal", ["design", FIXTURE, "--out", "OUT", "--looping", "optimal"]),
        ("fixture-tiles", ["design", FIXTURE, "--out", "OUT", "--score", "points", "--no-per-cost"] + tiles),
        ("fixture-quiet", ["design", FIXTURE, "--out", "OUT", "--quiet", "--stop-taille", "50"]),
        ("fixture-plain", ["design", os.path.join(src, "plain"), "--out", "OUT"]),
        ("candidates", ["candidates", os.path.join(g, "regional-points.gpkg"), "--out", "OUT/links.csv"]),
        ("bad-input", ["design", os.path.join(src, "bad"), "--out", "OUT"]),
        ("points-only", ["design", os.path.join(g, "regional-points.gpkg"), "--out", "OUT"]),
        ("missing", ["design", os.path.join(src, "nothing-here"), "--out", "OUT"]),
        ("unknown-option", ["design", FIXTURE, "--out", "OUT", "--no-such-flag"]),
        ("not-replaceable", ["design", FIXTURE, "--out", os.path.join(src, "stranger")]),
    ]


def gpkg_dump(path):
    con = sqlite3.connect(path)
    text = "\n".join(con.iterdump())
    con.close()
    return re.sub(r"'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z'", "'TIME'", text)


def strip_times(j):
    if isinstance(j, dict):
        return {k: strip_times(v) for k, v in j.items() if k not in ("ms", "solver_seconds")}
    if isinstance(j, list):
        return [strip_times(v) for v in j]
    return j


def comparable(path):
    name = os.path.basename(path)
    if name.endswith(".gpkg"):
        return gpkg_dump(path)
    with open(path, "rb") as f:
        data = f.read()
    if name == "summary.json":
        return json.dumps(strip_times(json.loads(data)), indent=1)
    if name == ".netplan-stamp.json":  # digests of files compared on their own
        return json.dumps([f["name"] for f in json.loads(data)["files"]])
    if name.endswith((".html", ".svg")):
        return TIME.sub("TIME", data.decode("utf-8", "replace"))
    return data


def tree(d):
    out = {}
    for base, _, files in os.walk(d):
        for f in files:
            p = os.path.join(base, f)
            out[os.path.relpath(p, d)] = p
    return out


def main():
    old, new, work = (os.path.abspath(a) for a in sys.argv[1:4])
    src = make_inputs(work)
    differ = 0
    compared = 0
    for name, args in cases(src):
        got = {}
        for side, exe in (("old", old), ("new", new)):
            out = os.path.join(work, side, name)
            shutil.rmtree(out, ignore_errors=True)
            cmd = [exe] + [a.replace("OUT", out) if a.startswith("OUT") else a for a in args]
            rc, so, se = run(cmd)
            so, se = (TIME.sub("TIME", t.replace(out, "OUT")) for t in (so, se))
            got[side] = (rc, so, se, tree(out) if os.path.isdir(out) else {})
        (orc, oso, ose, ofiles), (nrc, nso, nse, nfiles) = got["old"], got["new"]
        problems = []
        if orc != nrc:
            problems.append(f"exit status {orc} -> {nrc}")
        for what, a, b in (("stdout", oso, nso), ("stderr", ose, nse)):
            if a != b:
                problems.append(what + ":\n" + "".join(difflib.unified_diff(
                    a.splitlines(True), b.splitlines(True), "old", "new")))
        if sorted(ofiles) != sorted(nfiles):
            problems.append(f"files {sorted(ofiles)} -> {sorted(nfiles)}")
        for f in sorted(set(ofiles) & set(nfiles)):
            compared += 1
            if comparable(ofiles[f]) != comparable(nfiles[f]):
                problems.append(f"{f} differs")
        print(f"{'same' if not problems else 'DIFFERENT'}  {name} (exit {orc}, {len(ofiles)} files)")
        for p in problems:
            print("    " + p.replace("\n", "\n    "))
        differ += bool(problems)
    print(f"{len(cases(src)) - differ} of {len(cases(src))} runs the same; {compared} files compared")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
