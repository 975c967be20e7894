"""A network's tables as the design core takes them: int64 and float64 columns.

Only what is Python's own is checked here: that each value is a number (text and None are
refused), True and False only in ``built``, integers within 64 bits, that rows have the fields of
the first, and that a geometry is of the kind its table holds. Integers go to the core as int64,
floats as float64, so that what the values may be (whole numbers of 32 bits, 2.0 being no whole
number, as netplan refuses the field '2.0'; ranges, repeated identifiers, the exact cost total,
columns of one length, ends that are no point) are the core's rules, with the core's messages. A table is rows (a sequence of tuples, a 2-D array), columns by name (a
mapping, a structured array, a pandas DataFrame) or a GeoPandas GeoDataFrame: Point geometries give
the points' lon and lat, LineString geometries the links' lines, both in WGS 84 after ``to_crs``.
"""

from __future__ import annotations

import numbers
import sys
from collections.abc import Mapping
from typing import Any, Optional

import numpy as np

from ._tables import WHOLE, columns_of, where

__all__ = ["host_tables"]

_INT64 = np.iinfo(np.int64)
#: The columns that take True and False as 1 and 0.
TAKES_BOOLS = {"built"}
_ALLOWED: dict[str, str] = {}


def _allowed(column: str) -> str:
    """What the core's rules allow in ``column``, as its messages say it."""
    if not _ALLOWED:
        from ._extension import core
        _ALLOWED.update(core().ALLOWED)
    return _ALLOWED.get(column, _ALLOWED["id"])


def _label(index: Optional[np.ndarray], i: int) -> int:
    return int(index[i]) if index is not None else i


def _shown(value: Any) -> str:
    value = value.item() if isinstance(value, np.generic) else value
    text = repr(value) if isinstance(value, str) else str(value)
    return text if len(text) <= 40 else text[:37] + "..."


def _refuse(table: str, column: str, i: int, index: Optional[np.ndarray], value: Any,
            fault: str) -> ValueError:
    """A value Python refuses before the rules, worded as the rules word theirs."""
    return ValueError(f"{where(table, i, column, _label(index, i))}: {column} '{_shown(value)}' "
                      f"{fault} (allowed: {_allowed(column)})")


_BOOL = "is True or False, no number here"
_BEYOND = "is out of range"


def _no_number(table: str, column: str, i: int, index: Optional[np.ndarray],
               value: Any) -> TypeError:
    return TypeError(f"{where(table, i, column, _label(index, i))}: expected a number, got "
                     f"{type(value).__name__} ({column} {_shown(value)}; allowed: "
                     f"{_allowed(column)})")


def _as_given(values: Any) -> np.ndarray:
    """A column as an array whose elements keep their types: numpy's own dtype when they are all
    Python ints, all floats or all bools, objects otherwise (numpy would make True 1 among ints,
    and 2 a float among floats)."""
    if hasattr(values, "to_numpy"):  # a pandas Series, nullable dtypes included
        values = values.to_numpy(dtype=object if values.dtype == object or
                                 str(values.dtype)[0].isupper() else None)
    if isinstance(values, (list, tuple)):
        types = set(map(type, values))
        if len(types) > 1 or not types <= {int, float, bool}:
            return np.fromiter(values, dtype=object, count=len(values))
    if isinstance(values, (str, bytes)) or values is None:
        raise TypeError(f"expected a sequence of numbers, got {type(values).__name__}")
    arr = np.asarray(values)
    if arr.ndim != 1:
        raise ValueError(f"expected a one-dimensional sequence, got shape {arr.shape}")
    return arr


def _column(values: Any, table: str, column: str, index: Optional[np.ndarray]) -> Any:
    """One column as the core takes it: a whole-number column as int64, as float64 (the rules
    refuse every float, 2.0 too, at its row) or as both for a column of objects; any other as
    float64. What is no number at all, True and False (but in ``built``), and integers beyond 64
    bits are refused here, at their row."""
    try:
        arr = _as_given(values)
    except (TypeError, ValueError) as exc:
        raise type(exc)(f"{table} column {column}: {exc}") from None
    whole, bools = column in WHOLE, column in TAKES_BOOLS
    kind = arr.dtype.kind
    if kind == "b":
        if not bools and arr.size:
            raise _refuse(table, column, 0, index, arr[0], _BOOL)
        return arr.astype(np.int64)
    if kind in "iu":
        if kind == "u" and arr.size and arr.max() > _INT64.max:
            i = int(np.flatnonzero(arr > _INT64.max)[0])
            raise _refuse(table, column, i, index, arr[i], _BEYOND)
        return arr.astype(np.int64 if whole else np.float64)
    if kind == "f":
        return arr.astype(np.float64)
    if kind != "O":
        raise TypeError(f"{table} column {column}: expected numbers, got an array of {arr.dtype} "
                        f"(allowed: {_allowed(column)})")
    ints = np.zeros(arr.size, dtype=np.int64)
    floats = np.zeros(arr.size, dtype=np.float64)
    is_float = np.zeros(arr.size, dtype=bool)
    for i, v in enumerate(arr.tolist()):
        if isinstance(v, (bool, np.bool_)):
            if not bools:
                raise _refuse(table, column, i, index, v, _BOOL)
            ints[i] = int(v)
        elif isinstance(v, numbers.Integral):
            if not _INT64.min <= int(v) <= _INT64.max:
                if whole:
                    raise _refuse(table, column, i, index, v, _BEYOND)
                floats[i], is_float[i] = float(v), True
            else:
                ints[i] = int(v)
        elif isinstance(v, numbers.Real):
            floats[i], is_float[i] = float(v), True
        else:
            raise _no_number(table, column, i, index, v)
    if not whole:
        return np.where(is_float, floats, ints.astype(np.float64))
    if not is_float.any():
        return ints
    return {"ints": ints, "floats": floats, "is_float": is_float}


def _geo(value: Any) -> bool:
    geopandas = sys.modules.get("geopandas")
    return geopandas is not None and isinstance(value, geopandas.GeoDataFrame)


def _index(value: Any) -> Optional[np.ndarray]:
    """A DataFrame's row labels when they are integers (named in messages), else None."""
    index = getattr(value, "index", None)
    if index is None or not hasattr(index, "dtype") or index.dtype.kind not in "iu":
        return None
    labels = np.asarray(index, dtype=np.int64)
    return None if np.array_equal(labels, np.arange(labels.size)) else labels


def _in_wgs84(frame: Any) -> Any:
    """A GeoDataFrame's geometries in WGS 84 degrees (taken as WGS 84 when it declares no CRS)."""
    if frame.crs is None or frame.crs.to_epsg() == 4326:
        return frame.geometry
    return frame.geometry.to_crs(4326)


def _point_coordinates(frame: Any, index: Optional[np.ndarray]) -> tuple[np.ndarray, np.ndarray]:
    geometry = _in_wgs84(frame)
    lon = np.full(len(geometry), np.nan)
    lat = np.full(len(geometry), np.nan)
    for i, g in enumerate(geometry):
        if g is None or g.is_empty:
            continue
        if g.geom_type != "Point":
            raise ValueError(f"{where('points', i, 'geometry', _label(index, i))}: geometry "
                             f"'{g.geom_type}' is no point (allowed: Point geometries)")
        lon[i], lat[i] = g.x, g.y
    return lon, lat


def _link_lines(frame: Any, index: Optional[np.ndarray]) -> tuple[list, list]:
    """Each link's line as drawn (None for none, so that the link runs straight)."""
    lons: list = []
    lats: list = []
    for i, g in enumerate(_in_wgs84(frame)):
        if g is None or g.is_empty:
            lons.append(None)
            lats.append(None)
            continue
        if g.geom_type != "LineString":
            raise ValueError(f"{where('links', i, 'geometry', _label(index, i))}: geometry "
                             f"'{g.geom_type}' is no line (allowed: LineString geometries)")
        xy = np.asarray(g.coords, dtype=np.float64)
        lons.append(np.ascontiguousarray(xy[:, 0]))
        lats.append(np.ascontiguousarray(xy[:, 1]))
    return lons, lats


def _names(values: Any) -> list[str]:
    out = []
    for v in list(values):
        if v is None or (isinstance(v, float) and np.isnan(v)):
            out.append("")
        elif isinstance(v, str):
            out.append(v)
        else:
            out.append(str(v))
    return out


_COLUMNS = {"points": ("id", "sup", "taille"), "links": ("id1", "id2", "cost", "built"),
            "demands": ("origin", "destination", "volume")}
_OPTIONAL = {"links": ("built",), "demands": ("volume",)}


_OWN = {"geometry", "lon", "lat", "name"}


def _table(value: Any, name: str) -> dict[str, Any]:
    columns = _COLUMNS[name]
    index = _index(value)
    given = columns_of(value, name, columns, optional=_OPTIONAL.get(name, ()))
    out: dict[str, Any] = {"index": index}
    for column, values in zip(columns, given):
        if values is not None:
            out[column] = _column(values, name, column, index)
    keys = list(value.columns) if hasattr(value, "columns") else (
        list(value) if isinstance(value, Mapping) else [])
    geometry = getattr(value, "_geometry_column_name", None) if _geo(value) else None
    if name == "points" and keys:
        if geometry is not None:
            out["lon"], out["lat"] = _point_coordinates(value, index)
        elif "lon" in keys or "lat" in keys:
            out["lon"] = _column(value["lon"], name, "lon", index) if "lon" in keys else None
            out["lat"] = _column(value["lat"], name, "lat", index) if "lat" in keys else None
        if "name" in keys:
            out["name"] = _names(value["name"])
    if name == "links" and geometry is not None:
        out["line_lon"], out["line_lat"] = _link_lines(value, index)
    out["ignored"] = [str(k) for k in keys if k not in columns and k not in _OWN and k != geometry]
    return out


def host_tables(points: Any, links: Any, demands: Any) -> dict[str, Any]:
    """The three tables as the core's HostTables; ``links`` None for none (the candidates are
    then made from the points), ``demands`` None for none."""
    tables = {"points": _table(points, "points"),
              "links": None if links is None else _table(links, "links"),
              "demands": _table([] if demands is None else demands, "demands"),
              "crs_wkt": ""}
    if _geo(points) and points.crs is not None:
        tables["crs_wkt"] = points.crs.to_wkt()
    return tables
