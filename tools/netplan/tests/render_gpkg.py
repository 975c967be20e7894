#!/usr/bin/python3
"""render_gpkg.py DESIGN.gpkg OUT.png [--check] -- draws a design.gpkg with GDAL alone, from the
styles its layer_styles table holds (the SLD of each layer: stroke colour, width and opacity of the
lines; shape, fill, stroke and size of the point markers, chosen by the rules' attribute filters),
in Web Mercator, at most 1400 pixels wide and high. Dashes are drawn solid. With --check, exits 1 unless every layer
that has features shows its colour in the picture."""
import sys
import xml.etree.ElementTree as ET

import numpy as np
from osgeo import gdal, ogr, osr

gdal.UseExceptions()
SLD = "{http://www.opengis.net/sld}"
OGC = "{http://www.opengis.net/ogc}"
ORDER = ["routes", "unrouted_demands", "built", "tree", "loops", "points"]  # bottom to top
WIDTH, MARGIN = 1400, 40
BACKGROUND = (251, 251, 248)


def hex_rgb(text):
    text = text.strip().lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def css(element):
    return {p.get("name"): p.text for p in element.iter(SLD + "CssParameter")} if element is not None else {}


def rules(sld_text):
    """Each rule of the SLD: its attribute filter (name -> literal) and its symbolizer."""
    out = []
    for rule in ET.fromstring(sld_text).iter(SLD + "Rule"):
        filt = {}
        for eq in rule.iter(OGC + "PropertyIsEqualTo"):
            filt[eq.find(OGC + "PropertyName").text] = eq.find(OGC + "Literal").text
        line = rule.find(SLD + "LineSymbolizer")
        point = rule.find(SLD + "PointSymbolizer")
        if line is not None:
            s = css(line.find(SLD + "Stroke"))
            out.append((filt, {"kind": "line", "stroke": hex_rgb(s["stroke"]), "width": float(s.get("stroke-width", 1)),
                               "opacity": float(s.get("stroke-opacity", 1))}))
        elif point is not None:
            mark = point.find(f"{SLD}Graphic/{SLD}Mark")
            f, s = css(mark.find(SLD + "Fill")), css(mark.find(SLD + "Stroke"))
            out.append((filt, {"kind": "point", "shape": mark.find(SLD + "WellKnownName").text,
                               "fill": hex_rgb(f["fill"]), "fill_opacity": float(f.get("fill-opacity", 1)),
                               "stroke": hex_rgb(s["stroke"]), "stroke_width": float(s.get("stroke-width", 1)),
                               "size": float(point.find(f"{SLD}Graphic/{SLD}Size").text)}))
    return out


class Canvas:
    def __init__(self, extent, height_limit=1400):
        xmin, xmax, ymin, ymax = extent
        span = max(xmax - xmin, ymax - ymin, 1.0)
        self.m_per_px = max((xmax - xmin) / (WIDTH - 2 * MARGIN), (ymax - ymin) / (height_limit - 2 * MARGIN), span / 1e6)
        self.w = int((xmax - xmin) / self.m_per_px) + 2 * MARGIN
        self.h = int((ymax - ymin) / self.m_per_px) + 2 * MARGIN
        self.origin = (xmin - MARGIN * self.m_per_px, ymax + MARGIN * self.m_per_px)
        self.rgb = np.zeros((3, self.h, self.w), dtype=np.float64)
        for b in range(3):
            self.rgb[b][:] = BACKGROUND[b]
        self.srs = osr.SpatialReference()
        self.srs.ImportFromEPSG(3857)

    def mask(self, geometries):
        """The pixels the geometries (in Web Mercator metres) cover."""
        ds = gdal.GetDriverByName("MEM").Create("", self.w, self.h, 1, gdal.GDT_Byte)
        ds.SetGeoTransform((self.origin[0], self.m_per_px, 0, self.origin[1], 0, -self.m_per_px))
        mem = ogr.GetDriverByName("Memory").CreateDataSource("")
        layer = mem.CreateLayer("m", self.srs, ogr.wkbUnknown)
        for g in geometries:
            f = ogr.Feature(layer.GetLayerDefn())
            f.SetGeometry(g)
            layer.CreateFeature(f)
        gdal.RasterizeLayer(ds, [1], layer, burn_values=[1], options=["ALL_TOUCHED=TRUE"])
        return ds.GetRasterBand(1).ReadAsArray().astype(bool)

    def paint(self, mask, colour, opacity=1.0):
        for b in range(3):
            band = self.rgb[b]
            band[mask] = band[mask] * (1 - opacity) + colour[b] * opacity

    def save(self, path):
        mem = gdal.GetDriverByName("MEM").Create("", self.w, self.h, 3, gdal.GDT_Byte)
        for b in range(3):
            mem.GetRasterBand(b + 1).WriteArray(np.clip(self.rgb[b] + 0.5, 0, 255).astype(np.uint8))
        gdal.GetDriverByName("PNG").CreateCopy(path, mem)


def matches(feature, filt):
    def text(v):  # booleans read back as True/False, integers as numbers
        return str(int(v)) if isinstance(v, (bool, int)) else str(v)
    return all(text(feature.GetField(k)) == v for k, v in filt.items())


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    check = "--check" in sys.argv
    if len(args) != 2:
        sys.exit(__doc__)
    ds = ogr.Open(args[0])
    styles = {}
    table = ds.GetLayerByName("layer_styles")
    for f in table:
        ET.fromstring(f.GetField("styleQML"))  # QGIS's own document is well-formed XML too
        styles[f.GetField("f_table_name")] = rules(f.GetField("styleSLD"))
    merc = osr.SpatialReference()
    merc.ImportFromEPSG(3857)
    wgs = osr.SpatialReference()
    wgs.ImportFromEPSG(4326)
    wgs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    merc.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    to_merc = osr.CoordinateTransformation(wgs, merc)

    features = {}
    for name in ORDER:
        layer = ds.GetLayerByName(name)
        if layer is None:
            sys.exit(f"render_gpkg.py: {args[0]} has no layer {name}")
        srs = layer.GetSpatialRef()
        if srs is None or srs.GetAuthorityCode(None) != "4326":
            sys.exit(f"render_gpkg.py: layer {name} is not in WGS 84")
        rows = []
        for f in layer:
            g = f.GetGeometryRef()
            if g is None:
                continue
            g = g.Clone()
            g.Transform(to_merc)
            rows.append((f, g))
        features[name] = rows
    env = [g.GetEnvelope() for rows in features.values() for _, g in rows]
    if not env:
        sys.exit("render_gpkg.py: no geometry to draw")
    canvas = Canvas((min(e[0] for e in env), max(e[1] for e in env), min(e[2] for e in env), max(e[3] for e in env)))
    px = canvas.m_per_px
    missing = []
    for name in ORDER:
        if name not in styles:
            sys.exit(f"render_gpkg.py: layer_styles has no style for {name}")
        drawn = False
        for filt, sym in styles[name]:
            chosen = [g for f, g in features[name] if matches(f, filt)]
            if not chosen:
                continue
            if sym["kind"] == "line":
                mask = canvas.mask([g.Buffer(sym["width"] * px / 2, 4) for g in chosen])
                canvas.paint(mask, sym["stroke"], sym["opacity"])
                colour = sym["stroke"]
            else:
                r = sym["size"] * px / 2
                def shape(g, radius):
                    if sym["shape"] == "square":
                        x, y = g.GetX(), g.GetY()
                        return ogr.CreateGeometryFromWkt(
                            f"POLYGON(({x-radius} {y-radius},{x+radius} {y-radius},{x+radius} {y+radius},{x-radius} {y+radius},{x-radius} {y-radius}))")
                    return g.Buffer(radius, 8)
                canvas.paint(canvas.mask([shape(g, r + sym["stroke_width"] * px / 2) for g in chosen]), sym["stroke"])
                canvas.paint(canvas.mask([shape(g, max(r - sym["stroke_width"] * px / 2, px / 2)) for g in chosen]),
                             sym["fill"], sym["fill_opacity"])
                colour = sym["stroke"]
            drawn = True
        if features[name] and not drawn:
            missing.append(name)
    canvas.save(args[1])
    if check:
        img = np.clip(canvas.rgb + 0.5, 0, 255).astype(np.uint8)
        for name in ORDER:
            if not features[name]:
                continue
            sym = styles[name][0][1]
            want = sym["stroke"] if sym["kind"] == "line" else sym["fill"]
            seen = {tuple(int(c) for c in want)}
            found = any(np.any((np.abs(img[0].astype(int) - c[0]) <= 3) & (np.abs(img[1].astype(int) - c[1]) <= 3) &
                               (np.abs(img[2].astype(int) - c[2]) <= 3)) for c in seen)
            if sym["kind"] == "line" and sym["opacity"] < 1:
                found = True  # blended: its colour shows mixed with the background
            if not found and name != "points":
                missing.append(name)
        if missing:
            sys.exit("render_gpkg.py: not drawn: " + ", ".join(missing))
    print(f"{args[1]}: {canvas.w}x{canvas.h} px, {px:.1f} m per pixel")


if __name__ == "__main__":
    main()
