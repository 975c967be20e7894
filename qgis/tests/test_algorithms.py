"""The algorithms inside a QgsApplication: parameters checked, field mapping, refused features
named by their layer and id, projected layers, selections, styled output layers, and Cancel."""

import json
import threading
import time

import pytest

from compare import assert_same_design, rows
from conftest import ROOT, netplan
from layers import copy, gpkg_layer


@pytest.fixture(scope="module")
def qgis(qgis_app):
    import processing
    from qgis.core import QgsProcessingException, QgsProcessingFeedback, QgsProject
    return processing, QgsProcessingException, QgsProcessingFeedback, QgsProject


@pytest.fixture(scope="module")
def netplan_design(regional, tmp_path_factory):
    out = tmp_path_factory.mktemp("netplan") / "out"
    netplan("design", regional / "regional.gpkg", "--stop-points", "80", "--out", out)
    return out


def run(qgis, tmp_path, **params):
    processing = qgis[0]
    params.setdefault("out_dir", str(tmp_path / "out"))
    params.setdefault("report", str(tmp_path / "summary.html"))
    return processing.run("netstage:design", params)


def regional_layers(regional, name="towns"):
    g = regional / "regional.gpkg"
    return (gpkg_layer(g, "points", name), gpkg_layer(g, "links", f"{name} links"),
            gpkg_layer(g, "demands", f"{name} demands"))


# Parameters the algorithm refuses before reading a layer, and what its message says.
REFUSED = [
    (dict(time_limit=0), "time_limit = 0 is not allowed; time_limit must be more than 0"),
    (dict(looping="optimal", hubs_on_one_loop=True), "hubs_on_one_loop is Bouclage's alone"),
    (dict(protect="points", hubs_on_one_loop=True), "hubs_on_one_loop is for protect links only"),
    (dict(links=None), "no links layer: give one, or check candidates"),
    (dict(links=None, candidates=True, max_km=0), "max_km = 0 is not allowed"),
    (dict(stop_points=101), "stop_points"),
    (dict(neighbours=65, candidates=True), "neighbours"),
    (dict(looping="best"), "looping"),
    (dict(crs="ESRI:54030"), "must be a system of the EPSG registry"),
]


@pytest.mark.parametrize("params,message", REFUSED, ids=[m[:20] for _, m in REFUSED])
def test_parameters_are_checked(qgis, regional, tmp_path, params, message):
    points, links, demands = regional_layers(regional)
    given = dict(points=points, links=links, demands=demands, stop_points=80)
    given.update(params)
    given = {k: v for k, v in given.items() if v is not None}
    with pytest.raises(qgis[1], match=message.replace("(", r"\(")):
        run(qgis, tmp_path, **given)
    assert not (tmp_path / "out").exists()


RENAMED = dict(points={"id": "KEY", "sup": "HUB", "taille": "SIZE", "name": "TOWN"},
               links={"id1": "A", "id2": "B", "cost": "PRICE", "built": "EXISTS"},
               demands={"origin": "FROM", "destination": "TO"})


def renamed_layers(regional, change=None):
    points, links, demands = regional_layers(regional)
    return (copy(points, "renamed towns", RENAMED["points"], change=change),
            copy(links, "renamed links", RENAMED["links"]),
            copy(demands, "renamed demands", RENAMED["demands"]))


def mapping():
    return {f"{c}_field": f for fields in RENAMED.values() for c, f in fields.items()}


def test_fields_of_other_names_give_netplans_design(qgis, regional, netplan_design, tmp_path):
    points, links, demands = renamed_layers(regional)
    run(qgis, tmp_path, points=points, links=links, demands=demands, stop_points=80, **mapping())
    assert_same_design(tmp_path / "out", netplan_design)


# A bad value in a layer: the message names the layer, the feature id and the field it came from.
BAD = [
    ({7: {"HUB": 2}}, mapping(),
     "layer 'renamed towns', feature 7: sup '2' is not 0 or 1 (allowed: 0 or 1, 1 for a hub); "
     "sup is the layer's field 'HUB'"),
    ({12: {"SIZE": -3}}, mapping(), "layer 'renamed towns', feature 12: taille"),
    ({}, dict(mapping(), sup_field="NOPE"), "layer 'renamed towns': has no field 'NOPE'"),
    ({}, {k: v for k, v in mapping().items() if k != "sup_field"}, "layer 'renamed towns'"),
    ({}, dict(mapping(), candidates=True), "holds 831 candidate links already"),
]


@pytest.mark.parametrize("change,fields,message", BAD, ids=["sup", "taille", "no-field",
                                                             "unmapped", "candidates"])
def test_a_refused_feature_is_named(qgis, regional, tmp_path, change, fields, message):
    points, links, demands = renamed_layers(regional, change)
    with pytest.raises(qgis[1]) as e:
        run(qgis, tmp_path, points=points, links=links, demands=demands, **fields)
    assert message in str(e.value)
    assert "input.gpkg" not in str(e.value)
    assert not (tmp_path / "out").exists()


def close_rows(a, b):
    assert len(a) == len(b)
    for ra, rb in zip(a, b):
        assert len(ra) == len(rb)
        for x, y in zip(ra, rb):
            try:
                assert float(x) == pytest.approx(float(y), rel=1e-9, abs=1e-6), (ra, rb)
            except ValueError:
                assert x == y


@pytest.mark.parametrize("gpkg,candidates", [("regional.gpkg", False),
                                             ("regional-points.gpkg", True)])
def test_a_projected_layer_gives_the_design_of_its_wgs84_copy(qgis, regional, tmp_path, gpkg,
                                                              candidates):
    g = regional / gpkg
    wgs84 = gpkg_layer(g, "points", "towns")
    projected = copy(wgs84, "towns (UTM 32N)", crs="EPSG:25832")
    others = {} if candidates else {"links": gpkg_layer(g, "links")}
    for layer, out in ((wgs84, "wgs84"), (projected, "utm")):
        run(qgis, tmp_path, points=layer, demands=gpkg_layer(g, "demands"), candidates=candidates,
            stop_points=80, out_dir=str(tmp_path / out), **others)
    for name in ("tree.csv", "loops.csv", "routes.csv", "demand_report.csv"):
        close_rows(rows(tmp_path / "wgs84" / name), rows(tmp_path / "utm" / name))


def test_selected_features_only(qgis, regional, tmp_path):
    from qgis.core import QgsProcessingFeatureSourceDefinition
    project = qgis[3].instance()
    points = gpkg_layer(regional / "regional-points.gpkg", "points", "towns")
    project.addMapLayer(points)
    try:
        chosen = [f.id() for f in points.getFeatures() if f["taille"] >= 5000]
        points.selectByIds(chosen)
        run(qgis, tmp_path, points=QgsProcessingFeatureSourceDefinition(points.id(), True),
            candidates=True)
        summary = json.loads((tmp_path / "out" / "summary.json").read_text())
        assert summary["input"]["points"] == len(chosen) < 346
    finally:
        project.removeMapLayer(points.id())


def test_the_output_layers_are_loaded_with_design_gpkgs_styles(qgis, regional, tmp_path):
    from qgis.core import QgsVectorLayer
    processing, _, _, QgsProject = qgis
    project = QgsProject.instance()
    points, links, demands = regional_layers(regional)
    results = processing.runAndLoadResults("netstage:design", dict(
        points=points, links=links, demands=demands, stop_points=80,
        out_dir=str(tmp_path / "out"), report=str(tmp_path / "summary.html")))
    try:
        from netstage_qgis.outputs import LAYERS
        loaded = [n.layer() for n in project.layerTreeRoot().findLayers()
                  if n.layer().source() in results.values()]
        assert [lyr.name() for lyr in loaded] == list(LAYERS)
        for layer in loaded:
            fresh = QgsVectorLayer(layer.source(), "fresh", "ogr")
            message, ok = fresh.loadDefaultStyle()
            assert ok and "Provider" in message, message
            assert layer.renderer().dump() == fresh.renderer().dump(), layer.name()
            assert layer.renderer().type() in ("categorizedSymbol", "singleSymbol",
                                               "RuleRenderer", "graduatedSymbol")
    finally:
        project.removeAllMapLayers()


def started_feedback():
    """Processing feedback that tells when the design core has started (core_started)."""
    from qgis.core import QgsProcessingFeedback

    class Feedback(QgsProcessingFeedback):
        def __init__(self):
            super().__init__()
            self.core_started = threading.Event()

        def setProgressText(self, text):
            super().setProgressText(text)
            if text.startswith("Designing"):
                self.core_started.set()
    return Feedback()


def in_task(alg_id, params, feedback, timeout=120):
    """ALG_ID run as the toolbox runs it: in a QgsProcessingAlgRunnerTask, a thread of the task
    manager; returns (ok, results) once it ends."""
    from qgis.core import (QgsApplication, QgsProcessingAlgRunnerTask, QgsProcessingContext,
                           QgsProject)
    alg = QgsApplication.processingRegistry().createAlgorithmById(alg_id)
    context = QgsProcessingContext()
    context.setProject(QgsProject.instance())
    done = {}
    task = QgsProcessingAlgRunnerTask(alg, params, context, feedback)
    task.executed.connect(lambda ok, results: done.update(ok=ok, results=results))
    QgsApplication.taskManager().addTask(task)
    end = time.monotonic() + timeout
    while not done and time.monotonic() < end:
        QgsApplication.processEvents()
        time.sleep(0.02)
    assert done, "the task did not end"
    return done["ok"], done["results"]


def test_a_run_in_a_background_task_gives_netplans_design(qgis, regional, netplan_design,
                                                          tmp_path):
    g = regional / "regional.gpkg"
    ok, results = in_task("netstage:design", dict(
        points=f"{g}|layername=points", links=f"{g}|layername=links",
        demands=f"{g}|layername=demands", stop_points=80, out_dir=str(tmp_path / "out"),
        report=str(tmp_path / "summary.html")), qgis[2]())
    assert ok and results["out_dir"] == str(tmp_path / "out")
    assert_same_design(tmp_path / "out", netplan_design)


def random_points(tmp_path, n=20000):
    import subprocess

    from qgis.core import QgsVectorLayer
    csv = tmp_path / "points.csv"
    with open(csv, "w") as f:
        subprocess.run(["/usr/bin/python3", str(ROOT / "examples" / "random_points.py"), str(n)],
                       stdout=f, check=True)
    points = QgsVectorLayer(f"file://{csv}?type=csv&xField=lon&yField=lat&crs=EPSG:4326",
                            "random", "delimitedtext")
    assert points.isValid() and points.featureCount() == n
    return points


# A design of some minutes: the optimal looping of 20,000 points would take its whole minute.
LONG = dict(candidates=True, looping="optimal", time_limit=60, stop_points=100)


def test_cancel_stops_a_large_run_in_a_background_task(qgis, tmp_path):
    points = random_points(tmp_path)
    feedback = started_feedback()
    canceled_at = []

    def cancel():
        if feedback.core_started.wait(120):
            time.sleep(2)
            canceled_at.append(time.monotonic())
            feedback.cancel()

    t = threading.Thread(target=cancel)
    t.start()
    try:
        ok, _ = in_task("netstage:design", dict(LONG, points=points,
                                                out_dir=str(tmp_path / "out")), feedback, 300)
        stopped = time.monotonic()
    finally:
        feedback.core_started.set()
        t.join()
    assert not ok and canceled_at and stopped - canceled_at[0] < 1.0
    assert not (tmp_path / "out").exists()


def test_cancel_stops_a_large_run_within_a_second(qgis, tmp_path):
    points = random_points(tmp_path)
    feedback = started_feedback()
    canceled_at = []

    def cancel():
        if feedback.core_started.wait(120):
            time.sleep(2)  # well into the optimal looping, which would take a minute
            canceled_at.append(time.monotonic())
            feedback.cancel()

    t = threading.Thread(target=cancel)
    t.start()
    try:
        with pytest.raises(qgis[1], match="Canceled"):
            qgis[0].run("netstage:design", dict(
                LONG, points=points, out_dir=str(tmp_path / "out"),
                report=str(tmp_path / "s.html")), feedback=feedback)
        stopped = time.monotonic()
    finally:
        feedback.core_started.set()
        t.join()
    assert canceled_at and stopped - canceled_at[0] < 1.0
    assert not (tmp_path / "out").exists()
