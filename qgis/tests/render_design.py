#!/usr/bin/python3
"""render_design.py OUT.png -- what a planner sees after Design network on the bundled regional
GeoPackage: the plugin runs in a QgsApplication (offscreen) on the layers of regional.gpkg
(stop_points=80), loads the design's layers into the project as the Processing toolbox does, and
a print layout of the map, the Layers panel's legend and the summary's headline is exported to
OUT.png. The plugin is imported from the source tree (netstage must be importable: the build's
python/package, or tests/standin with NETSTAGE_NETPLAN)."""
import os
import subprocess
import sys
import tempfile

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="netstage-qgis-xdg-"))
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path[:0] = [os.path.dirname(HERE), "/usr/share/qgis/python/plugins"]

from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsCoordinateTransform,  # noqa: E402
                       QgsLayerTree, QgsLayout, QgsLayoutExporter, QgsLayoutItemLabel,
                       QgsLayoutItemLegend, QgsLayoutItemMap, QgsLayoutPoint, QgsLayoutSize,
                       QgsProject, QgsRectangle, QgsUnitTypes, QgsVectorLayer)
from qgis.PyQt.QtGui import QColor, QFont  # noqa: E402


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_png = os.path.abspath(sys.argv[1])
    app = QgsApplication([], False)
    app.initQgis()
    from processing.core.Processing import Processing
    Processing.initialize()
    import processing

    import netstage_qgis
    from netstage_qgis.outputs import LAYERS
    from netstage_qgis.report import headline
    plugin = netstage_qgis.classFactory(None)
    plugin.initProcessing()

    work = tempfile.mkdtemp(prefix="netstage-qgis-render-")
    subprocess.run([os.path.join(ROOT, "examples", "regional", "make_gpkg.sh"), work], check=True,
                   capture_output=True)
    gpkg = os.path.join(work, "regional.gpkg")
    project = QgsProject.instance()
    inputs = {n: QgsVectorLayer(f"{gpkg}|layername={n}", f"regional — {n}", "ogr")
              for n in ("points", "links", "demands")}
    for layer in inputs.values():
        project.addMapLayer(layer)
    out_dir = os.path.join(work, "design")
    results = processing.runAndLoadResults("netstage:design", {
        **inputs, "stop_points": 80, "out_dir": out_dir,
        "report": os.path.join(work, "summary.html")})
    import json
    summary = json.load(open(os.path.join(out_dir, "summary.json"), encoding="utf-8"))

    # The design's layers as the Layers panel holds them, top first.
    design = [n.layer() for n in project.layerTreeRoot().findLayers()
              if n.layer().source() in results.values()]
    assert [lyr.source().rsplit("=", 1)[-1] for lyr in design] == list(LAYERS), design
    crs = QgsCoordinateReferenceSystem("EPSG:3857")
    extent = QgsRectangle()
    for layer in design:
        if layer.featureCount():
            t = QgsCoordinateTransform(layer.crs(), crs, project)
            extent.combineExtentWith(t.transformBoundingBox(layer.extent()))
    extent.scale(1.04)

    layout = QgsLayout(project)
    layout.initializeDefaults()
    page = layout.pageCollection().page(0)
    page.setPageSize(QgsLayoutSize(262, 232, QgsUnitTypes.LayoutMillimeters))
    title = QgsLayoutItemLabel(layout)
    title.setText(f"Design network: regional — points, stop_points 80\n{headline(summary)}")
    title.setFont(QFont("DejaVu Sans", 11))
    title.attemptMove(QgsLayoutPoint(6, 4, QgsUnitTypes.LayoutMillimeters))
    title.attemptResize(QgsLayoutSize(250, 14, QgsUnitTypes.LayoutMillimeters))
    layout.addLayoutItem(title)
    m = QgsLayoutItemMap(layout)
    m.setCrs(crs)
    m.setLayers(design)
    m.setKeepLayerSet(True)
    m.attemptMove(QgsLayoutPoint(6, 20, QgsUnitTypes.LayoutMillimeters))
    m.attemptResize(QgsLayoutSize(180, 206, QgsUnitTypes.LayoutMillimeters))
    # The extent widened to the frame's shape, so that setting it leaves the frame as it is.
    want = 180 / 206
    c, w, h = extent.center(), extent.width(), extent.height()
    w, h = (h * want, h) if w / h < want else (w, w / want)
    extent = QgsRectangle(c.x() - w / 2, c.y() - h / 2, c.x() + w / 2, c.y() + h / 2)
    m.setExtent(extent)
    m.setBackgroundColor(QColor(251, 251, 248))
    m.setFrameEnabled(True)
    layout.addLayoutItem(m)
    legend = QgsLayoutItemLegend(layout)
    legend.setTitle("Layers")
    legend.setAutoUpdateModel(False)
    group = QgsLayerTree()
    for layer in design:
        group.addLayer(layer)
    legend.model().setRootGroup(group)
    legend.setLinkedMap(m)
    legend.attemptMove(QgsLayoutPoint(190, 20, QgsUnitTypes.LayoutMillimeters))
    layout.addLayoutItem(legend)
    settings = QgsLayoutExporter.ImageExportSettings()
    settings.dpi = 96
    r = QgsLayoutExporter(layout).exportToImage(out_png, settings)
    if r != QgsLayoutExporter.Success:
        sys.exit(f"render_design.py: the layout was not exported ({r})")
    print(f"{out_png}: {headline(summary)}")
    plugin.unload()


if __name__ == "__main__":
    main()
