"""QGIS layers made from the regional GeoPackage for the in-process tests: copies with fields
renamed, values changed or geometries reprojected."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsFeature,
                       QgsField, QgsFields, QgsProject, QgsVectorLayer, QgsWkbTypes)


def gpkg_layer(gpkg, layer, name=None):
    lyr = QgsVectorLayer(f"{gpkg}|layername={layer}", name or layer, "ogr")
    assert lyr.isValid(), (gpkg, layer)
    return lyr


def copy(src, name, rename=None, crs=None, change=None):
    """A memory layer of SRC's features (their feature ids kept as far as the memory provider
    numbers them alike: 1, 2, ...), fields renamed by RENAME, geometries reprojected to CRS,
    CHANGE {feature id: {field: value}} applied."""
    rename = rename or {}
    kind = QgsWkbTypes.displayString(src.wkbType()) if src.isSpatial() else "None"
    target = QgsCoordinateReferenceSystem(crs) if crs else src.crs()
    uri = f"{kind}?crs={target.authid()}" if src.isSpatial() else "None"
    out = QgsVectorLayer(uri, name, "memory")
    fields = QgsFields()
    for f in src.fields():
        if f.name() == "fid":
            continue
        g = QgsField(f)
        g.setName(rename.get(f.name(), f.name()))
        fields.append(g)
    out.dataProvider().addAttributes(list(fields))
    out.updateFields()
    transform = QgsCoordinateTransform(src.crs(), target, QgsProject.instance()) \
        if crs and src.isSpatial() else None
    feats = []
    for f in src.getFeatures():
        values = {rename.get(k.name(), k.name()): f[k.name()] for k in src.fields()
                  if k.name() != "fid"}
        values.update((change or {}).get(f.id(), {}))
        g = QgsFeature(out.fields())
        g.setAttributes([values[k.name()] for k in out.fields()])
        if src.isSpatial():
            geom = f.geometry()
            if transform is not None:
                geom.transform(transform)
            g.setGeometry(geom)
        feats.append(g)
    ok, added = out.dataProvider().addFeatures(feats)
    assert ok
    return out
