"""Candidate links: netplan candidates on a QGIS points layer, as a layer of straight lines."""

from qgis.core import (QgsFeature, QgsFeatureSink, QgsField, QgsFields, QgsGeometry,
                       QgsProcessing, QgsProcessingAlgorithm, QgsProcessingException,
                       QgsProcessingParameterFeatureSink, QgsProcessingParameterFeatureSource,
                       QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant

from . import core_call
from .cancel import Canceled
from .export import export_layer, layer_name, new_export
from .options import CANDIDATES, GIS
from .parameters import chosen_fields, field_parameters, parameter, strict_check, value
from .places import Places

HELP = """The candidate links netplan candidates makes from the points' coordinates: the edges
of their Delaunay triangulation and each point's K nearest points, none longer than max_km, none
joining two points a built link joins already, each costing cost_fixed + cost_per_km x its
geodesic length in km. The built links of the links layer come first. The layer it makes (id1,
id2, cost, built; straight lines between the points) is a links layer for Design network."""


class CandidatesAlgorithm(QgsProcessingAlgorithm):
    def name(self):
        return "candidates"

    def displayName(self):
        return "Candidate links"

    def shortHelpString(self):
        return HELP

    def createInstance(self):
        return CandidatesAlgorithm()

    def initAlgorithm(self, config=None):
        self.addParameter(QgsProcessingParameterFeatureSource(
            "points", "Points", [QgsProcessing.TypeVectorPoint]))
        self.addParameter(QgsProcessingParameterFeatureSource(
            "links", "Built links", [QgsProcessing.TypeVector], optional=True))
        for o in CANDIDATES + GIS:
            self.addParameter(parameter(o))
        for role in ("points", "links"):
            for p in field_parameters(role, role):
                self.addParameter(p)
        self.addParameter(QgsProcessingParameterFeatureSink(
            "candidates", "Candidate links", QgsProcessing.TypeVectorLine))

    def checkParameterValues(self, parameters, context):
        ok, message = super().checkParameterValues(parameters, context)
        for o in CANDIDATES + GIS:
            why = ok and strict_check(o, value(self, o, parameters, context))
            if why:
                return False, why
        return ok, message

    def processAlgorithm(self, parameters, context, feedback):
        points = self.parameterAsSource(parameters, "points", context)
        if points is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, "points"))
        links = self.parameterAsSource(parameters, "links", context)
        options = {o.name: v for o in CANDIDATES + GIS
                   if (v := value(self, o, parameters, context)) is not None}
        export = new_export()
        places = Places(export)
        try:
            export_layer(export, "points", points,
                         layer_name(self, parameters, "points", context, points),
                         chosen_fields(self, "points", parameters, context),
                         context, feedback, options["max_features"], keep_points=True)
            if links is not None:
                export_layer(export, "links", links,
                             layer_name(self, parameters, "links", context, links),
                             chosen_fields(self, "links", parameters, context),
                             context, feedback, options["max_features"])
            feedback.setProgressText("Making the candidate links (netstage's design core)")
            rows = core_call.candidates(export.path, options, feedback, places)
        except Canceled:
            raise QgsProcessingException("Canceled: no candidate links were made")
        finally:
            export.remove()

        fields = QgsFields()
        for name, kind in (("id1", QVariant.Int), ("id2", QVariant.Int),
                           ("cost", QVariant.Double), ("built", QVariant.Int)):
            fields.append(QgsField(name, kind))
        sink, dest = self.parameterAsSink(parameters, "candidates", context, fields,
                                          QgsWkbTypes.LineString, points.sourceCrs())
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "candidates"))
        at = export.points_xy
        for i, (a, b, cost, built) in enumerate(rows):
            if feedback.isCanceled():
                break
            f = QgsFeature(fields)
            f.setAttributes([a, b, cost, built])
            if a in at and b in at and not at[a].isNull() and not at[b].isNull():
                f.setGeometry(QgsGeometry.fromPolylineXY([at[a].asPoint(), at[b].asPoint()]))
            sink.addFeature(f, QgsFeatureSink.FastInsert)
            feedback.setProgress(100.0 * (i + 1) / max(len(rows), 1))
        return {"candidates": dest}
