#!/usr/bin/python3
"""render_qgis.py DESIGN.gpkg OUT.png [--check] -- opens each layer of design.gpkg in QGIS (offscreen,
python3-qgis), which takes its default style from the layer_styles table, and renders the map to a
PNG in Web Mercator. With --check, exits 1 unless every layer's style came from the file, every
feature is drawn by some symbol, and the picture shows the hubs, tree, loop and built colours that
the file's styles give them."""
import os
import sys
import tempfile
import xml.etree.ElementTree as ET

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
if "XDG_RUNTIME_DIR" not in os.environ:  # Qt wants a private one (mode 0700)
    os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="netplan-qgis-")
from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsCoordinateTransform,
                       QgsMapRendererParallelJob, QgsMapSettings, QgsProject, QgsRectangle,
                       QgsRenderContext, QgsVectorLayer)
from qgis.PyQt.QtCore import QSize
from qgis.PyQt.QtGui import QColor

TOP_FIRST = ["points", "loops", "tree", "built", "unrouted_demands", "routes"]
SLD = "{http://www.opengis.net/sld}"


def stored_colours(path):
    """The colours design.gpkg's own styles give the hubs and the built, tree and loop links (from
    the SLD beside each QML), which the picture must show."""
    from osgeo import ogr
    ds = ogr.Open(path)
    sld = {f.GetField("f_table_name"): ET.fromstring(f.GetField("styleSLD")) for f in ds.GetLayerByName("layer_styles")}
    hex_rgb = lambda t: tuple(int(t.strip().lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    css = lambda e, name: next(p.text for p in e.iter(SLD + "CssParameter") if p.get("name") == name)
    hub = next(r for r in sld["points"].iter(SLD + "Rule") if r.find(f"{SLD}PointSymbolizer//{SLD}WellKnownName").text == "square")
    return {"hub": hex_rgb(css(hub.find(f".//{SLD}Fill"), "fill")),
            **{what: hex_rgb(css(sld[layer].find(f".//{SLD}Stroke"), "stroke"))
               for what, layer in (("tree", "tree"), ("loop", "loops"), ("built", "built"))}}


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    check = "--check" in sys.argv
    if len(args) != 2:
        sys.exit(__doc__)
    app = QgsApplication([], False)
    app.initQgis()
    faults, layers = [], []
    settings = QgsMapSettings()
    settings.setDestinationCrs(QgsCoordinateReferenceSystem("EPSG:3857"))
    extent = QgsRectangle()
    for name in TOP_FIRST:
        layer = QgsVectorLayer(f"{args[0]}|layername={name}", name, "ogr")
        if not layer.isValid():
            sys.exit(f"render_qgis.py: {args[0]} has no valid layer {name}")
        message, ok = layer.loadDefaultStyle()
        if not ok or "Provider" not in message:
            faults.append(f"{name}: no default style in the file ({message.strip()})")
        context = QgsRenderContext.fromMapSettings(settings)
        renderer = layer.renderer()
        renderer.startRender(context, layer.fields())
        undrawn = sum(1 for f in layer.getFeatures() if not renderer.willRenderFeature(f, context))
        renderer.stopRender(context)
        if undrawn:
            faults.append(f"{name}: {undrawn} features match no symbol")
        if layer.featureCount():
            t = QgsCoordinateTransform(layer.crs(), settings.destinationCrs(), QgsProject.instance())
            extent.combineExtentWith(t.transformBoundingBox(layer.extent()))
        QgsProject.instance().addMapLayer(layer)
        layers.append(layer)
    extent.scale(1.05)
    settings.setLayers(layers)
    settings.setExtent(extent)
    settings.setOutputSize(QSize(1000, 1300))
    settings.setBackgroundColor(QColor(251, 251, 248))
    job = QgsMapRendererParallelJob(settings)
    job.start()
    job.waitForFinished()
    image = job.renderedImage()
    image.save(args[1], "png")
    if check:
        seen = set()
        for y in range(0, image.height(), 2):
            for x in range(0, image.width(), 2):
                c = QColor(image.pixel(x, y))
                seen.add((c.red(), c.green(), c.blue()))
        for what, rgb in stored_colours(args[0]).items():
            if what == "built" and not layers[TOP_FIRST.index("built")].featureCount():
                continue
            if what == "loop" and not layers[TOP_FIRST.index("loops")].featureCount():
                continue
            if not any(all(abs(a - b) <= 6 for a, b in zip(rgb, s)) for s in seen):
                faults.append(f"the picture shows no {what} colour {rgb}")
    app.exitQgis()
    if faults:
        sys.exit("render_qgis.py: " + "; ".join(faults))
    print(f"{args[1]}: rendered by QGIS {image.width()}x{image.height()}")


if __name__ == "__main__":
    main()
