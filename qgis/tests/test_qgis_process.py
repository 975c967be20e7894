"""qgis_process runs the plugin's algorithms as netplan runs the design: the same rows, layers
and summary from the bundled regional GeoPackage."""

import json
import os

import pytest

from compare import assert_same_design
from conftest import netplan, qgis_process

# (the algorithm's parameters, netplan's flags): the default greedy looping with a target, the
# looping options, the optimal looping and design.gpkg's coordinate system.
CASES = [
    (["stop_points=80"], ["--stop-points", "80"]),
    (["score=points", "per_cost=false", "hubs_on_one_loop=true", "stop_hubs=100",
      "large_size=300", "stop_large=50"],
     ["--score", "points", "--no-per-cost", "--hubs-on-one-loop", "--stop-hubs", "100",
      "--large-size", "300", "--stop-large", "50"]),
    (["looping=optimal", "time_limit=20", "stop_points=90", "crs=EPSG:3857"],
     ["--looping", "optimal", "--time-limit", "20", "--stop-points", "90", "--crs", "EPSG:3857"]),
]


def layers(gpkg, *names):
    return [f"{n}={gpkg}|layername={n}" for n in names]


def test_the_runner_lists_both_algorithms():
    out = qgis_process("list").stdout
    assert "netstage:design" in out and "netstage:candidates" in out


@pytest.mark.parametrize("params,flags", CASES, ids=["stop", "looping-options", "optimal"])
def test_design_gives_netplans_rows_layers_and_summary(regional, tmp_path, params, flags):
    gpkg = regional / "regional.gpkg"
    r = qgis_process("run", "netstage:design", "--json", "--",
                     *layers(gpkg, "points", "links", "demands"), *params,
                     f"out_dir={tmp_path / 'plugin'}", f"report={tmp_path / 'summary.html'}")
    results = json.loads(r.stdout[r.stdout.index("{"):])["results"]
    netplan("design", gpkg, "--out", tmp_path / "netplan", *flags)
    assert_same_design(tmp_path / "plugin", tmp_path / "netplan")
    assert results["tree_layer"] == f"{tmp_path / 'plugin' / 'design.gpkg'}|layername=tree"
    html = (tmp_path / "summary.html").read_text()
    assert "<h2>costs</h2>" in html and "to_build" in html


def test_design_from_points_alone_with_candidates(regional, tmp_path):
    gpkg = regional / "regional-points.gpkg"
    qgis_process("run", "netstage:design", "--", *layers(gpkg, "points", "demands"),
                 "candidates=true", "neighbours=4", "max_km=60", "cost_fixed=2",
                 "stop_points=80", f"out_dir={tmp_path / 'plugin'}",
                 f"report={tmp_path / 'summary.html'}")
    netplan("design", gpkg, "--candidates", "--neighbours", "4", "--max-km", "60",
            "--cost-fixed", "2", "--stop-points", "80", "--out", tmp_path / "netplan")
    assert_same_design(tmp_path / "plugin", tmp_path / "netplan")


def test_candidate_links_are_netplans(regional, tmp_path):
    from osgeo import ogr

    from compare import rows
    gpkg = regional / "regional-points.gpkg"
    out = tmp_path / "candidates.gpkg"
    qgis_process("run", "netstage:candidates", "--", *layers(gpkg, "points"), "neighbours=3",
                 "max_km=40", f"candidates={out}")
    netplan("candidates", gpkg, "--neighbours", "3", "--max-km", "40",
            "--out", tmp_path / "links.csv")
    expected = [(int(a), int(b), float(c), int(u)) for a, b, c, u in rows(tmp_path / "links.csv")[1:]]
    ds = ogr.Open(str(out))
    got = [(f["id1"], f["id2"], f["cost"], f["built"]) for f in ds.GetLayer(0)]
    # Costs to the last bit but one: netstage reads the core's CSV text with pandas' fast parser.
    assert [g[:2] + g[3:] for g in got] == [e[:2] + e[3:] for e in expected]
    assert [g[2] for g in got] == pytest.approx([e[2] for e in expected], rel=4e-16, abs=0)
    assert len(got) > 345
    # Each a straight line from its first point to its second.
    src = ogr.Open(str(gpkg))
    at = {f["id"]: f.GetGeometryRef().GetPoint_2D() for f in src.GetLayerByName("points")}
    for f in ds.GetLayer(0):
        line = f.GetGeometryRef()
        assert line.GetPointCount() == 2
        assert [line.GetPoint_2D(0), line.GetPoint_2D(1)] == [at[f["id1"]], at[f["id2"]]]


def test_a_refused_feature_is_named_by_its_layer_and_id(regional, tmp_path):
    from osgeo import ogr
    bad = tmp_path / "towns.gpkg"
    ogr.GetDriverByName("GPKG").CopyDataSource(ogr.Open(str(regional / "regional.gpkg")), str(bad))
    ds = ogr.Open(str(bad), 1)
    lyr = ds.GetLayerByName("points")
    f = lyr.GetFeature(5)
    f.SetField("sup", 2)
    lyr.SetFeature(f)
    ds = None
    r = qgis_process("run", "netstage:design", "--", *layers(bad, "points", "links"),
                     f"out_dir={tmp_path / 'out'}", f"report={tmp_path / 's.html'}", check=False)
    assert r.returncode != 0
    assert "layer 'towns (points)', feature 5: sup '2' is not 0 or 1" in r.stdout + r.stderr
    assert "input.gpkg" not in r.stdout + r.stderr  # the export the core read is not named
    assert not (tmp_path / "out").exists()


def test_outputs_left_out_go_to_temporary_files(regional):
    # (which the runner removes as it ends)
    r = qgis_process("run", "netstage:design", "--json", "--",
                     *layers(regional / "regional-points.gpkg", "points"), "candidates=true")
    results = json.loads(r.stdout[r.stdout.index("{"):])["results"]
    assert results["summary_json"] == os.path.join(results["out_dir"], "summary.json")
    assert results["report"].endswith(".html")
