"""The input layers as the design core reads them: one temporary GeoPackage with layers points,
links and demands, written with QGIS's own writer. Each feature keeps its feature id (the FID of
the GeoPackage, so that the core's messages name it), the fields chosen for the core's columns
are written under the columns' names with the values they hold, and geometries are reprojected
to WGS 84. The core's rules then apply to the values as they are, as netplan applies them to a
GeoPackage of its own."""

import os
import shutil
import tempfile
from dataclasses import dataclass, field
from typing import Dict, List, Optional

from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsCsException,
                       QgsFeature, QgsFeatureRequest, QgsField, QgsFields,
                       QgsProcessingException, QgsProcessingUtils,
                       QgsProviderRegistry, QgsVectorFileWriter,
                       QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant

from .cancel import Canceled

WGS84 = QgsCoordinateReferenceSystem("EPSG:4326")

# The core's columns of each layer; each may be taken from a field of another name (the
# parameter ROLE_COLUMN_field, e.g. sup_field).
COLUMNS = {
    "points": ("id", "sup", "taille", "name"),
    "links": ("id1", "id2", "cost", "built"),
    "demands": ("origin", "destination"),
}


def field_parameter(column: str) -> str:
    return f"{column}_field"


def pick_field(names: List[str], column: str) -> Optional[str]:
    """The layer's field the core would read as COLUMN when none is chosen: its name in any case,
    or cut to the 10 characters of a Shapefile's field names."""
    for name in names:
        if name.lower() in (column, column[:10]):
            return name
    return None


@dataclass
class Exported:
    """One layer written for the core: where its features came from, and which field gave
    which column."""
    role: str
    layer_name: str
    fields: Dict[str, str]          # column -> the layer's field it was read from
    features: int = 0


@dataclass
class Export:
    path: str
    layers: List[Exported] = field(default_factory=list)
    points_xy: Dict[int, object] = field(default_factory=dict)  # point id -> its source geometry

    def remove(self):
        shutil.rmtree(os.path.dirname(self.path), ignore_errors=True)


def layer_name(alg, parameters, name, context, source) -> str:
    """How messages name the layer of parameter NAME: the project's layer name, with its sublayer
    when that is not in the name (a GeoPackage given by path is named by its file)."""
    layer = alg.parameterAsVectorLayer(parameters, name, context)
    if layer is None:
        return source.sourceName()
    sub = QgsProviderRegistry.instance().decodeUri(layer.providerType(), layer.source()) \
        .get("layerName")
    return f"{layer.name()} ({sub})" if sub and sub != layer.name() else layer.name()


def new_export() -> Export:
    folder = tempfile.mkdtemp(prefix="netstage-input-", dir=QgsProcessingUtils.tempFolder())
    return Export(os.path.join(folder, "input.gpkg"))


def export_layer(export: Export, role: str, source, name: str,
                 chosen: Dict[str, Optional[str]], context, feedback, max_features: int,
                 keep_points: bool = False) -> Exported:
    """Writes SOURCE (a Processing feature source, its selection already applied) as layer
    ROLE of the export; NAME names it in messages. CHOSEN maps a column to the field chosen for
    it (None: picked by name)."""
    place = f"layer '{name}'"
    count = source.featureCount()
    if count > max_features:
        raise QgsProcessingException(
            f"{place}: holds {count} features (allowed: at most max_features = {max_features})")
    names = [f.name() for f in source.fields()]
    taken: Dict[str, str] = {}
    for column in COLUMNS[role]:
        wanted = chosen.get(column)
        if wanted:
            if wanted not in names:
                raise QgsProcessingException(f"{place}: has no field '{wanted}' "
                                             f"({field_parameter(column)}; allowed: one of "
                                             f"{', '.join(names) or 'none'})")
            taken[column] = wanted
        else:
            picked = pick_field([n for n in names if n not in taken.values()], column)
            if picked and picked.lower() != "fid":
                taken[column] = picked
    fields = QgsFields()
    fields.append(QgsField("fid", QVariant.LongLong))
    for column, source_field in taken.items():
        f = QgsField(source.fields().field(source_field))
        f.setName(column)
        fields.append(f)

    geometry = QgsWkbTypes.NoGeometry if role == "demands" else source.wkbType()
    options = QgsVectorFileWriter.SaveVectorOptions()
    options.driverName = "GPKG"
    options.layerName = role
    options.fileEncoding = "UTF-8"
    if os.path.exists(export.path):
        options.actionOnExistingFile = QgsVectorFileWriter.CreateOrOverwriteLayer
    writer = QgsVectorFileWriter.create(export.path, fields, geometry, WGS84,
                                        context.transformContext(), options)
    if writer.hasError() != QgsVectorFileWriter.NoError:
        raise QgsProcessingException(f"{place}: cannot be written for the design: "
                                     f"{writer.errorMessage()}")
    transform = None
    if geometry != QgsWkbTypes.NoGeometry and source.sourceCrs().isValid() \
            and source.sourceCrs() != WGS84:
        transform = QgsCoordinateTransform(source.sourceCrs(), WGS84, context.transformContext())
    indices = [names.index(f) for f in taken.values()]
    request = QgsFeatureRequest().setSubsetOfAttributes(indices)
    if geometry == QgsWkbTypes.NoGeometry:
        request.setFlags(QgsFeatureRequest.NoGeometry)
    id_field = taken.get("id")
    out = QgsFeature(fields)
    n = 0
    for feature in source.getFeatures(request):
        if n % 1000 == 0:
            if feedback.isCanceled():
                del writer
                raise Canceled()
            feedback.setProgress(100.0 * n / max(count, 1))
        fid = feature.id()
        if fid < 0:
            raise QgsProcessingException(f"{place}, feature {fid}: a feature not saved yet "
                                         f"(allowed: saved features; save the layer's edits)")
        out.setAttributes([fid] + [feature.attribute(f) for f in taken.values()])
        g = feature.geometry()
        if transform is not None and not g.isNull():
            try:
                g.transform(transform)
            except QgsCsException as e:
                raise QgsProcessingException(f"{place}, feature {fid}: its geometry cannot be "
                                             f"reprojected to WGS 84 ({e})")
        out.setGeometry(g)
        if not writer.addFeature(out):
            raise QgsProcessingException(f"{place}, feature {fid}: cannot be written for the "
                                         f"design: {writer.errorMessage()}")
        if keep_points:
            key = feature.attribute(id_field) if id_field else fid
            try:
                export.points_xy[int(key)] = feature.geometry()
            except (TypeError, ValueError):
                pass  # the core refuses such an id, naming the feature
        n += 1
    del writer
    exported = Exported(role, name, taken, n)
    export.layers.append(exported)
    return exported
