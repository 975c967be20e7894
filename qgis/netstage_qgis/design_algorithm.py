"""Design network: netplan design on QGIS layers, its outputs loaded as styled layers."""

import os

from qgis.core import (QgsProcessing, QgsProcessingAlgorithm,
                       QgsProcessingException, QgsProcessingOutputFile,
                       QgsProcessingOutputVectorLayer, QgsProcessingParameterBoolean,
                       QgsProcessingParameterCrs, QgsProcessingParameterFeatureSource,
                       QgsProcessingParameterFileDestination,
                       QgsProcessingParameterFolderDestination, QgsProcessingUtils)

from . import core_call
from .cancel import Canceled
from .export import export_layer, layer_name, new_export
from .options import CANDIDATES, GIS, LOOPING
from .outputs import LAYERS, load_on_completion, output_name
from .parameters import chosen_fields, field_parameters, parameter, strict_check, value
from .places import Places
from .report import headline, summary_html

HELP = """Designs a backhaul network as netplan design does: the components of the existing links,
the cheapest tree of candidate links that joins them (Kruskal), loops added with the remaining
candidates (Bouclage, or the optimal looping), and the routes of the demands over the result.
The points layer needs sup (1 for a hub) and taille (the point's size); links carry id1, id2, cost
and built (1: existing, 0: a candidate), or lines whose ends snap to the points; demands carry
origin and destination. Fields of other names are chosen under Advanced parameters. Layers in
any coordinate system; with "Selected features only", only those are designed. Without a links
layer, check "candidates" to make the candidate links from the points' coordinates.
The output folder receives every file netplan writes (design.gpkg, design.html, summary.json,
the CSV rows); design.gpkg's layers are loaded with its styles."""


class DesignAlgorithm(QgsProcessingAlgorithm):
    def name(self):
        return "design"

    def displayName(self):
        return "Design network"

    def shortHelpString(self):
        return HELP

    def createInstance(self):
        return DesignAlgorithm()

    def initAlgorithm(self, config=None):
        self.addParameter(QgsProcessingParameterFeatureSource(
            "points", "Points", [QgsProcessing.TypeVectorPoint]))
        self.addParameter(QgsProcessingParameterFeatureSource(
            "links", "Links (existing and candidate)", [QgsProcessing.TypeVector], optional=True))
        self.addParameter(QgsProcessingParameterFeatureSource(
            "demands", "Demands", [QgsProcessing.TypeVector], optional=True))
        self.addParameter(QgsProcessingParameterBoolean(
            "candidates", "Make the candidate links from the points' coordinates", False))
        for o in LOOPING + CANDIDATES + GIS:
            self.addParameter(parameter(o))
        for role, parent in (("points", "points"), ("links", "links"), ("demands", "demands")):
            for p in field_parameters(role, parent):
                self.addParameter(p)
        self.addParameter(QgsProcessingParameterCrs(
            "crs", "Coordinate system of design.gpkg", "EPSG:4326", optional=True))
        self.addParameter(QgsProcessingParameterBoolean(
            "overwrite", "Replace the output folder even when it holds files netplan did not "
            "write", False))
        # Left out (qgis_process, processing.run): a temporary folder and file.
        self.addParameter(QgsProcessingParameterFolderDestination(
            "out_dir", "Output folder (netplan's files)", optional=True))
        self.addParameter(QgsProcessingParameterFileDestination(
            "report", "Summary", "HTML files (*.html)", optional=True))
        for layer in LAYERS:
            self.addOutput(QgsProcessingOutputVectorLayer(output_name(layer), layer))
        self.addOutput(QgsProcessingOutputFile("summary_json", "summary.json"))

    def checkParameterValues(self, parameters, context):
        ok, message = super().checkParameterValues(parameters, context)
        if not ok:
            return ok, message
        values = {o.name: value(self, o, parameters, context) for o in LOOPING + CANDIDATES + GIS}
        for o in LOOPING + CANDIDATES + GIS:
            why = strict_check(o, values[o.name])
            if why:
                return False, why
        if values["hubs_on_one_loop"] and values["looping"] == "optimal":
            return False, ("hubs_on_one_loop is Bouclage's alone: it is refused with looping "
                           "optimal")
        if values["hubs_on_one_loop"] and values["protect"] == "points":
            return False, "hubs_on_one_loop is for protect links only"
        if not parameters.get("links") and not self.parameterAsBoolean(parameters, "candidates",
                                                                         context):
            return False, ("no links layer: give one, or check candidates to make the candidate "
                           "links from the points' coordinates")
        crs = self.parameterAsCrs(parameters, "crs", context)
        if crs.isValid() and not crs.authid().startswith("EPSG:"):
            return False, (f"crs {crs.authid() or crs.description()} is not allowed; crs must be "
                           f"a system of the EPSG registry")
        return True, ""

    def processAlgorithm(self, parameters, context, feedback):
        points = self.parameterAsSource(parameters, "points", context)
        if points is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "points"))
        links = self.parameterAsSource(parameters, "links", context)
        demands = self.parameterAsSource(parameters, "demands", context)
        candidates = self.parameterAsBoolean(parameters, "candidates", context)
        options = {}
        for o in LOOPING + (CANDIDATES if candidates else ()) + GIS:
            v = value(self, o, parameters, context)
            if v is not None:
                options[o.name] = v
        options["candidates"] = candidates
        crs = self.parameterAsCrs(parameters, "crs", context).authid() or "EPSG:4326"
        out_dir = self.parameterAsString(parameters, "out_dir", context) \
            or QgsProcessingUtils.generateTempFilename("out_dir")
        report = self.parameterAsFileOutput(parameters, "report", context) \
            or QgsProcessingUtils.generateTempFilename("summary.html")
        overwrite = self.parameterAsBoolean(parameters, "overwrite", context)

        export = new_export()
        places = Places(export)
        try:
            for role, source in (("points", points), ("links", links), ("demands", demands)):
                if source is not None:
                    name = layer_name(self, parameters, role, context, source)
                    feedback.setProgressText(f"Reading {role}: layer '{name}'")
                    export_layer(export, role, source, name,
                                 chosen_fields(self, role, parameters, context),
                                 context, feedback, options["max_features"])
            feedback.setProgressText("Designing (netstage's design core)")
            feedback.setProgress(0)
            summary = core_call.design(export.path, options, crs, out_dir, overwrite, feedback,
                                       places)
        except Canceled:
            raise QgsProcessingException("Canceled: the design stopped; nothing was written")
        finally:
            export.remove()
        feedback.setProgress(100)
        feedback.pushInfo(headline(summary))
        with open(report, "w", encoding="utf-8") as f:
            f.write(summary_html(summary, f"Design of {points.sourceName()}"))
        gpkg = os.path.join(out_dir, "design.gpkg")
        results = load_on_completion(context, gpkg)
        results.update(out_dir=out_dir, report=report,
                       summary_json=os.path.join(out_dir, "summary.json"))
        return results
