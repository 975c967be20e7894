"""What two designs of the same network must share: the rows of every CSV output, design.gpkg's
features layer by layer, and summary.json without its times and the input's file names."""

import csv
import json
from pathlib import Path

CSV = ("tree.csv", "loops.csv", "routes.csv", "demand_report.csv")
LAYERS = ("points", "built", "tree", "loops", "routes", "unrouted_demands")
TIMES = ("ms", "solver_seconds")


def rows(path: Path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))


def gpkg_features(path: Path, layer: str):
    from osgeo import ogr
    ds = ogr.Open(str(path))
    lyr = ds.GetLayerByName(layer)
    return [(f.items(), f.GetGeometryRef().ExportToWkt() if f.GetGeometryRef() else None)
            for f in lyr]


def steady(summary: dict) -> dict:
    """SUMMARY without what differs between two runs of one design: times, the command's own
    record (netplan), and the input's name and files (the plugin reads the layers' export)."""
    def strip(v):
        if isinstance(v, dict):
            return {k: strip(x) for k, x in v.items() if k not in TIMES}
        if isinstance(v, list):
            return [strip(x) for x in v]
        return v
    s = strip(summary)
    s.pop("netplan", None)
    for k in ("source", "files"):
        s.get("input", {}).pop(k, None)
    return s


def assert_same_design(a: Path, b: Path, gpkg=True):
    for name in CSV:
        assert rows(a / name) == rows(b / name), name
    if gpkg:
        for layer in LAYERS:
            assert gpkg_features(a / "design.gpkg", layer) == \
                gpkg_features(b / "design.gpkg", layer), layer
    sa = steady(json.loads((a / "summary.json").read_text()))
    sb = steady(json.loads((b / "summary.json").read_text()))
    assert sa == sb
