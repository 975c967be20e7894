"""design() on the core: inputs as paths, GeoDataFrames and DataFrames, its options, its results
as frames, the output folder's safety, the page inline, warnings and Ctrl-C."""

import _thread
import json
import tempfile
import threading
import time
import warnings
from pathlib import Path

import geopandas as gpd
import numpy as np
import pandas as pd
import pytest
from shapely.geometry import LineString, MultiPoint

import netstage

ROOT = Path(__file__).resolve().parents[2]
FIXTURE = ROOT / "tools" / "netplan" / "tests" / "fixture"


def fixture_frames():
    points = pd.read_csv(FIXTURE / "points.csv")
    links = pd.read_csv(FIXTURE / "links.csv")
    demands = pd.read_csv(FIXTURE / "demands.csv")
    return points, links, demands


def as_geo(points, links, crs="EPSG:4326", lines=None):
    """The tables as GeoDataFrames in ``crs``: the points' lon and lat as Point geometries, each
    link as a straight line between its ends (or as ``lines`` draws it), links to unknown points
    without a geometry."""
    geo = gpd.GeoDataFrame(points.drop(columns=["lon", "lat"]), crs="EPSG:4326",
                           geometry=gpd.points_from_xy(points.lon, points.lat))
    at = geo.set_index("id").geometry
    drawn = [lines.get((a, b)) if lines else None for a, b in zip(links.id1, links.id2)]
    geometry = [d if d is not None else (LineString([at[a], at[b]]) if a in at and b in at else None)
                for d, a, b in zip(drawn, links.id1, links.id2)]
    glinks = gpd.GeoDataFrame(links, crs="EPSG:4326", geometry=geometry)
    return geo.to_crs(crs), glinks.to_crs(crs)


def comparable(design):
    s = design.summary.to_dict()
    s.pop("netplan", None)
    s["input"].pop("source", None)
    s["input"].pop("files", None)
    for stage in s["stages"].values():
        stage.pop("ms", None)
    s.get("looping", {}).pop("solver_seconds", None)
    return s


def quiet_design(*args, **kwargs):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", netstage.InputWarning)
        return netstage.design(*args, **kwargs)


@pytest.mark.parametrize("crs", ["EPSG:4326", "EPSG:25832", "EPSG:3857"])
def test_geodataframes_in_any_crs_design_as_their_coordinates(crs):
    points, links, demands = fixture_frames()
    want = quiet_design(points, links, demands)
    got = quiet_design(*as_geo(points, links, crs), demands, crs="input")
    assert comparable(got) | {"options": None} == comparable(want) | {"options": None}
    assert got.summary.to_dict()["lengths_km"] == pytest.approx(want.summary.to_dict()["lengths_km"])
    # crs="input": the frames (design.gpkg) in the points' own coordinate system.
    assert got.frames["points"].crs.to_epsg() == int(crs.split(":")[1])


def network_length(d):
    frames = d.frames
    return sum(frames[layer].length_m.sum() for layer in ("built", "tree", "loops"))


def test_a_link_drawn_as_a_detour_is_as_long_as_its_line():
    points, links, demands = fixture_frames()
    straight = quiet_design(*as_geo(points, links), demands)
    k = int(np.flatnonzero(links.built == 1)[0])  # a built link is in every design
    a, b = int(links.id1[k]), int(links.id2[k])
    ends = points.set_index("id")
    bend = LineString([(ends.lon[a], ends.lat[a]), (ends.lon[a] + 0.3, ends.lat[a] + 0.3),
                       (ends.lon[b], ends.lat[b])])
    bent = quiet_design(*as_geo(points, links, lines={(a, b): bend}), demands)
    assert bent.tree.as_rows() == straight.tree.as_rows()
    assert network_length(bent) > network_length(straight) + 30_000


def test_a_path_gives_the_design_of_its_files(tmp_path):
    points, links, demands = fixture_frames()
    from_files = quiet_design(FIXTURE)
    assert from_files.summary.input.source == str(FIXTURE)
    assert comparable(from_files) == comparable(quiet_design(points, links, demands))
    # A GeoPackage written by GeoPandas, read by netplan's reader.
    geo_points, geo_links = as_geo(points, links)
    gpkg = tmp_path / "network.gpkg"
    geo_points.to_file(gpkg, layer="points", driver="GPKG")
    geo_links.to_file(gpkg, layer="links", driver="GPKG")
    gpd.GeoDataFrame(demands, geometry=gpd.GeoSeries([None] * len(demands))).to_file(
        gpkg, layer="demands", driver="GPKG")
    from_gpkg = quiet_design(gpkg)
    assert from_gpkg.tree.as_rows() == from_files.tree.as_rows()
    assert from_gpkg.loops.as_rows() == from_files.loops.as_rows()
    with pytest.raises(TypeError, match="pass either a path or the tables"):
        netstage.design(FIXTURE, links)


def test_candidates_from_the_coordinates_and_the_optimal_looping():
    points, links, demands = fixture_frames()
    built = links[links.built == 1]
    table = netstage.candidates(points, built, neighbours=3)
    assert list(table.columns) == ["id1", "id2", "cost", "built"]
    assert table.built.tolist()[:len(built)] == [1] * len(built)
    greedy = quiet_design(points, built, demands, candidates=True, neighbours=3)
    optimal = quiet_design(points, built, demands, candidates=True, neighbours=3,
                           looping="optimal", time_limit=10)
    assert greedy.summary.input.candidate_links == int((table.built == 0).sum())
    assert optimal.looping.method == "optimal" and greedy.looping.method == "greedy"
    assert optimal.looping.protect == greedy.looping.protect == "links"
    # The optimal loops are never dearer than Bouclage's, and no looping costs less than the bound.
    assert optimal.looping.cost <= greedy.looping.cost
    assert optimal.looping.lower_bound <= optimal.looping.cost
    assert set(optimal.looping.to_dict()) >= {"method", "cost", "lower_bound", "gap_percent"}
    # Loops that also survive the loss of a point cost no less than those that survive a cut.
    points_kept = quiet_design(points, built, demands, candidates=True, neighbours=3,
                               looping="optimal", time_limit=10, protect="points")
    assert points_kept.looping.protect == "points"
    assert points_kept.summary.to_dict()["netplan"]["options"]["protect"] == "points"
    assert points_kept.looping.cost >= optimal.looping.cost


@pytest.mark.parametrize("options, error, message", [
    (dict(looping="best"), ValueError, "'best' is no looping method; the methods are greedy, optimal"),
    (dict(looping=1), TypeError, "looping: expected a str, got int"),
    (dict(protect="nodes"), ValueError, "protect must be 'links' or 'points'"),
    (dict(time_limit=0), ValueError, "time_limit must be a number of seconds more than 0"),
    (dict(time_limit=True), TypeError, "time_limit: expected a number, got bool"),
    (dict(neighbours=65), ValueError, "neighbours must be a whole number from 0 to 64"),
    (dict(neighbours=2.0), TypeError, "neighbours: expected an int, got float"),
    (dict(max_km=0), ValueError, "max_km must be more than 0"),
    (dict(snap_m=-1), ValueError, "snap_m must be a finite number of metres"),
    (dict(looping="optimal", hubs_on_one_loop=True), ValueError, "9"),
    (dict(crs="EPSG:0"), ValueError, "crs"),
    (dict(tiles="ftp://example.org/{z}/{x}/{y}.png"), ValueError, "http"),
    (dict(tiles_subdomains=["a"]), ValueError, "tiles_subdomains needs tiles"),
])
def test_options_are_checked(options, error, message):
    points, links, demands = fixture_frames()
    with pytest.raises(error, match=message):
        quiet_design(points, links, demands, **options)


def test_links_are_needed_unless_candidates_are_made():
    points, _, demands = fixture_frames()
    with pytest.raises(ValueError, match="candidates=True"):
        netstage.design(points, None, demands)


def test_frames_are_the_layers_of_design_gpkg(tmp_path):
    import fiona

    points, links, demands = fixture_frames()
    d = quiet_design(points, links, demands, crs="EPSG:3857")
    d.write(tmp_path / "out")
    layers = [n for n in fiona.listlayers(tmp_path / "out" / "design.gpkg") if n != "layer_styles"]
    frames = d.frames
    assert list(frames) == layers
    for name, frame in frames.items():
        assert isinstance(frame, gpd.GeoDataFrame) and frame.crs.to_epsg() == 3857, name
        written = gpd.read_file(tmp_path / "out" / "design.gpkg", layer=name)
        pd.testing.assert_frame_equal(frame, written)
    assert frames["tree"].cost.tolist() == d.tree.cost.tolist()
    for name in ("built", "tree", "loops", "routes"):
        assert list(frames[name].columns)[-2:] == ["load", "geometry"], name
    assert len(d.demand_report) == d.summary.demands.total
    assert list(d.demand_report.columns)[-3:] == ["volume", "survives_link_cut", "survives_point_loss"]
    assert d.demand_report.volume.sum() == d.summary.failures.volume
    curve = d.coverage_curve
    assert list(curve.columns) == ["cost", "points_share", "taille_share"]
    assert curve.cost.is_monotonic_increasing


def test_write_keeps_netplans_safety(tmp_path):
    points, links, demands = fixture_frames()
    d = quiet_design(points, links, demands)
    out = tmp_path / "out"
    names = d.write(out)
    assert names[-1] == "summary.json" and {"tree.csv", "design.html"} <= set(names)
    d.write(out)  # its own unchanged files: replaced
    (out / "notes.txt").write_text("a planner's own")
    with pytest.raises(netstage.OutputError) as error:
        d.write(out)
    assert isinstance(error.value, OSError)
    assert (out / "notes.txt").read_text() == "a planner's own"
    d.write(out, overwrite=True)
    assert not (out / "notes.txt").exists()
    some = d.write(tmp_path / "some", files=["tree.csv", "routes.csv"])
    assert {"tree.csv", "routes.csv"} <= set(some) and "design.gpkg" not in some
    with pytest.raises(ValueError):
        d.write(tmp_path / "bad", files=["nothing.txt"])
    assert not (tmp_path / "bad").exists()


def test_the_page_shows_inline():
    points, links, demands = fixture_frames()
    d = quiet_design(points, links, demands)
    page = d.page_html()
    assert page.lstrip().lower().startswith("<!doctype html")
    shown = d._repr_html_()
    assert shown.startswith('<iframe srcdoc="') and "&lt;" in shown and '"' not in \
        shown[len('<iframe srcdoc="'):shown.index('" style=')]


def test_the_summary_is_netplans_json(tmp_path):
    points, links, demands = fixture_frames()
    d = quiet_design(points, links, demands)
    d.write(tmp_path / "out")
    written = json.loads((tmp_path / "out" / "summary.json").read_text())
    assert list(d.summary.to_dict()) == list(written)
    assert d.summary.costs.to_dict() == written["costs"]
    assert d.summary.tree_cost == written["costs"]["tree"]


def test_warnings_of_the_readers_are_python_warnings():
    points, links, demands = fixture_frames()
    with pytest.warns(netstage.InputWarning) as caught:
        netstage.design(points, links, demands)
    assert all(isinstance(w.message, netstage.InputWarning) for w in caught)
    assert {w.filename for w in caught} == {__file__}  # the caller's line, not the package's
    with warnings.catch_warnings():
        warnings.simplefilter("error", netstage.InputWarning)
        with pytest.raises(netstage.InputWarning):
            netstage.design(points, links, demands)


def grid(n):
    """n x n points a kilometre apart around (9, 50), every neighbour joined by a candidate."""
    ids = np.arange(n * n)
    points = pd.DataFrame({"id": ids, "sup": (ids % 97 == 0).astype(int), "taille": ids % 13,
                           "lon": 9 + (ids % n) * 0.014, "lat": 50 + (ids // n) * 0.009})
    right = [(i, i + 1) for i in ids if i % n != n - 1]
    down = [(i, i + n) for i in ids if i < n * (n - 1)]
    a, b = zip(*(right + down))
    rng = np.random.default_rng(1)
    links = pd.DataFrame({"id1": a, "id2": b, "cost": rng.uniform(1, 2, len(a)), "built": 0})
    return points, links


def test_ctrl_c_interrupts_a_design_at_once():
    # An optimal looping given an hour on a grid: only the interrupt ends it soon.
    points, links = grid(60)
    started = threading.Event()

    def press_ctrl_c():
        started.wait(10)
        while not any(t.name.startswith("netstage") for t in threading.enumerate()):
            time.sleep(0.001)
        _thread.interrupt_main()

    presser = threading.Thread(target=press_ctrl_c)
    presser.start()
    started.set()
    with pytest.raises(KeyboardInterrupt):
        netstage.design(points, links, [], looping="optimal", time_limit=3600)
    presser.join()
    # Told to stop, the worker ends at the core's next check rather than after the hour.
    workers = [t for t in threading.enumerate() if t.name.startswith("netstage")]
    for t in workers:
        t.join(120)
    assert not any(t.is_alive() for t in workers)
    # And the next design runs at once.
    assert netstage.design([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0)]).summary.network.tree == 1


def test_an_interrupt_event_stops_a_design_from_a_background_thread():
    # A host's Cancel (QGIS runs algorithms in a task thread, where Ctrl-C never arrives).
    points, links = grid(60)
    stop = threading.Event()
    outcome = []

    def run():
        try:
            netstage.design(points, links, [], looping="optimal", time_limit=3600, interrupt=stop)
            outcome.append("finished")
        except netstage.Interrupted:
            outcome.append("interrupted")

    host = threading.Thread(target=run)
    host.start()
    while not any(t.name.startswith("netstage") for t in threading.enumerate()):
        time.sleep(0.001)
    stop.set()
    host.join(5)  # raised at once, not after the worker's hour
    assert outcome == ["interrupted"]
    for t in [t for t in threading.enumerate() if t.name.startswith("netstage")]:
        t.join(120)
    # A call whose event is already set writes nothing.
    d = netstage.design([(1, 0, 1), (2, 0, 1)], [(1, 2, 1.0)])
    out = Path(tempfile.mkdtemp()) / "out"
    with pytest.raises(netstage.Interrupted):
        d.write(out, interrupt=stop)
    assert not out.exists()


def test_geometries_of_the_wrong_kind_are_refused():
    points, links, demands = fixture_frames()
    geo_points, geo_links = as_geo(points, links)
    shapes = list(geo_points.geometry)
    shapes[2] = MultiPoint([(8, 50), (8.1, 50)])
    geo_points = geo_points.set_geometry(gpd.GeoSeries(shapes, crs=geo_points.crs))
    with pytest.raises(ValueError, match=r"points row 3 \(index 2\), column geometry: geometry "
                                         r"'MultiPoint' is no point \(allowed: Point geometries\)"):
        netstage.design(geo_points, geo_links, demands)
